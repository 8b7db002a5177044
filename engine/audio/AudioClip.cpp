#include "engine/audio/AudioClip.h"

#include <functional>
#include <map>

#include "engine/audio/SoundSynth.h"
#include "engine/core/ContentError.h"

namespace engine {
namespace {

constexpr int RATE = AudioClip::DEFAULT_SAMPLE_RATE;

uint64_t Seed(std::string_view name) {
    uint64_t hash = 1469598103934665603ull;
    for (const char c : name) hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    return hash;
}

SoundSynth Gunshot(std::string_view name, float length, float body, float crack, float smoothing) {
    SoundSynth synth(RATE, length, Seed(name));
    synth.Noise(0.0f, length, crack, 18.0f, smoothing).Tone(0.0f, length, body * 1.6f, body, 0.8f, 14.0f);
    return synth;
}

using Recipe = std::function<std::vector<float>(std::string_view)>;

const std::map<std::string, Recipe, std::less<>>& Recipes() {
    static const std::map<std::string, Recipe, std::less<>> RECIPES = {
        {"rifle_shot",
         [](auto n) { return Gunshot(n, 0.45f, 95.0f, 1.0f, 0.35f).Click(0.0f, 0.6f).Finish(); }},
        {"pistol_shot",
         [](auto n) { return Gunshot(n, 0.3f, 140.0f, 1.0f, 0.25f).Click(0.0f, 0.5f).Finish(); }},
        {"bot_shot", [](auto n) { return Gunshot(n, 0.4f, 110.0f, 1.0f, 0.4f).Finish(0.8f); }},
        {"silenced_shot",
         [](auto n) { return Gunshot(n, 0.18f, 180.0f, 0.5f, 0.8f).Click(0.0f, 0.4f).Finish(0.6f); }},
        {"empty_click",
         [](auto n) { return SoundSynth(RATE, 0.08f, Seed(n)).Click(0.0f, 1.0f).Finish(0.7f); }},
        {"rifle_aim",
         [](auto n) { return SoundSynth(RATE, 0.3f, Seed(n)).Swell(0.0f, 0.3f, 1.0f, 0.9f).Finish(0.4f); }},
        {"rifle_bolt",
         [](auto n) {
             return SoundSynth(RATE, 0.35f, Seed(n)).Click(0.0f, 1.0f).Click(0.18f, 0.9f).Finish(0.8f);
         }},
        {"reload_ammo_left",
         [](auto n) {
             return SoundSynth(RATE, 1.6f, Seed(n))
                 .Click(0.1f, 0.8f)
                 .Swell(0.2f, 0.4f, 0.3f, 0.9f)
                 .Click(0.9f, 1.0f)
                 .Click(1.3f, 0.7f)
                 .Finish(0.8f);
         }},
        {"reload_out_of_ammo",
         [](auto n) {
             return SoundSynth(RATE, 2.2f, Seed(n))
                 .Click(0.1f, 0.8f)
                 .Swell(0.2f, 0.4f, 0.3f, 0.9f)
                 .Click(0.9f, 1.0f)
                 .Click(1.6f, 1.0f)
                 .Click(1.78f, 0.9f)
                 .Finish(0.8f);
         }},
        {"weapon_inspect",
         [](auto n) {
             return SoundSynth(RATE, 1.2f, Seed(n))
                 .Swell(0.0f, 1.0f, 0.5f, 0.95f)
                 .Click(0.6f, 0.5f)
                 .Finish(0.5f);
         }},
        {"grenade_throw",
         [](auto n) {
             return SoundSynth(RATE, 0.6f, Seed(n))
                 .Click(0.0f, 0.7f)
                 .Swell(0.15f, 0.45f, 1.0f, 0.85f)
                 .Finish(0.6f);
         }},
        {"footstep",
         [](auto n) {
             return SoundSynth(RATE, 0.16f, Seed(n))
                 .Noise(0.0f, 0.16f, 1.0f, 30.0f, 0.92f)
                 .Tone(0.0f, 0.1f, 90, 60, 0.5f, 40)
                 .Finish(0.5f);
         }},
        {"impact_metal",
         [](auto n) {
             return SoundSynth(RATE, 0.5f, Seed(n))
                 .Click(0.0f, 1.0f)
                 .Tone(0.0f, 0.5f, 820, 800, 0.5f, 9.0f)
                 .Tone(0.0f, 0.5f, 1290, 1270, 0.35f, 12.0f)
                 .Tone(0.0f, 0.5f, 2170, 2150, 0.25f, 16.0f)
                 .Finish(0.8f);
         }},
        {"impact_concrete",
         [](auto n) {
             return SoundSynth(RATE, 0.25f, Seed(n))
                 .Noise(0.0f, 0.25f, 1.0f, 25.0f, 0.5f)
                 .Click(0.0f, 0.6f)
                 .Finish(0.7f);
         }},
        {"impact_dirt",
         [](auto n) {
             return SoundSynth(RATE, 0.22f, Seed(n)).Noise(0.0f, 0.22f, 1.0f, 22.0f, 0.85f).Finish(0.6f);
         }},
        {"impact_body",
         [](auto n) {
             return SoundSynth(RATE, 0.2f, Seed(n))
                 .Noise(0.0f, 0.2f, 0.7f, 30.0f, 0.9f)
                 .Tone(0.0f, 0.2f, 120, 70, 1.0f, 25)
                 .Finish(0.8f);
         }},
        {"explosion",
         [](auto n) {
             return SoundSynth(RATE, 2.0f, Seed(n))
                 .Noise(0.0f, 2.0f, 1.0f, 2.2f, 0.93f)
                 .Noise(0.0f, 0.3f, 0.6f, 12.0f, 0.3f)
                 .Tone(0.0f, 1.5f, 70, 35, 0.9f, 2.5f)
                 .Finish(0.95f);
         }},
        {"ui_click",
         [](auto n) {
             return SoundSynth(RATE, 0.05f, Seed(n)).Tone(0.0f, 0.05f, 1400, 1000, 1.0f, 60).Finish(0.5f);
         }},
        {"countdown_beep",
         [](auto n) {
             return SoundSynth(RATE, 0.18f, Seed(n)).Tone(0.0f, 0.18f, 880, 880, 1.0f, 8).Finish(0.5f);
         }},
        {"player_hurt",
         [](auto n) {
             return SoundSynth(RATE, 0.3f, Seed(n))
                 .Tone(0.0f, 0.3f, 300, 180, 1.0f, 8)
                 .Noise(0.0f, 0.15f, 0.4f, 20, 0.8f)
                 .Finish(0.6f);
         }},
        {"jump",
         [](auto n) { return SoundSynth(RATE, 0.2f, Seed(n)).Swell(0.0f, 0.2f, 1.0f, 0.9f).Finish(0.4f); }},
        {"land",
         [](auto n) {
             return SoundSynth(RATE, 0.2f, Seed(n))
                 .Noise(0.0f, 0.2f, 1.0f, 24.0f, 0.94f)
                 .Tone(0.0f, 0.12f, 80, 50, 0.7f, 30)
                 .Finish(0.6f);
         }},
    };
    return RECIPES;
}

}  // namespace

AudioClip::AudioClip(std::string id, int sampleRate, std::vector<float> samples)
    : Asset(std::move(id)), _sampleRate(sampleRate), _samples(std::move(samples)) {}

std::shared_ptr<const AudioClip> AudioClip::Synthesize(std::string_view name) {
    if (name.starts_with("clip:")) name.remove_prefix(5);
    const auto found = Recipes().find(name);
    if (found == Recipes().end()) throw ContentError("no sound generator named '" + std::string(name) + "'");
    return std::make_shared<AudioClip>("clip:" + std::string(name), RATE, found->second(name));
}

std::vector<std::string> AudioClip::GeneratorNames() {
    std::vector<std::string> names;
    for (const auto& [name, recipe] : Recipes()) names.push_back(name);
    return names;
}

}  // namespace engine

/*
 * Builds sound clips from a table of named recipes instead of from files. Synthesize finds a
 * recipe, fixes the clip's sample count from the recipe's seconds and stores a closure that can
 * make the samples later. The first call to Samples runs that closure once, even when several
 * threads ask together, and later calls return the same vector. The noise seed comes from the name
 * alone, so a clip does not depend on which others were made before it.
 */
#include "engine/audio/AudioClip.h"

#include <map>

#include "engine/audio/SoundSynth.h"
#include "engine/core/ContentError.h"

namespace engine {
namespace {

// Synthesize uses this rate both for the sample count and for the synth; the two must agree or the
// clip's length would not match its sound.
constexpr int RATE = AudioClip::DEFAULT_SAMPLE_RATE;

// Hashes the name byte by byte, XOR first and then multiply, so the order of letters matters.
// Unsigned overflow wraps by definition, and the cast keeps a negative char from being
// sign-extended, so the same bytes give the same seed on any platform. Changing either constant
// changes the seeds handed to the synth.
uint64_t Seed(std::string_view name) {
    uint64_t hash = 1469598103934665603ull;
    for (const char c : name) hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    return hash;
}

// Lays the part shared by the shot recipes over the synth's whole length and returns the synth, so
// a recipe can go on chaining clicks before Finish. The tone is given 1.6 times body and then body
// itself: 152 and 95 for the rifle.
SoundSynth& Gunshot(SoundSynth& synth, float body, float crack, float smoothing) {
    const float length = synth.Seconds();
    return synth.Noise(0.0f, length, crack, 18.0f, smoothing)
        .Tone(0.0f, length, body * 1.6f, body, 0.8f, 14.0f);
}

// A sound's length and how it is laid over a silent one of that length.
struct Recipe {
    // Known before any sample exists, since it sets the clip's length. Times used in Make should
    // fit within it: the last click of reload_out_of_ammo starts at 1.78 of 2.2 seconds.
    float Seconds;
    // A plain function pointer, so the lambdas in the table cannot capture; what they need comes
    // in through the synth.
    std::vector<float> (*Make)(SoundSynth& synth);
};

// The transparent comparator std::less<> lets find take a string_view without building a string.
// The map is built on the first call and is constant afterwards, so references into it stay valid.
const std::map<std::string, Recipe, std::less<>>& Recipes() {
    static const std::map<std::string, Recipe, std::less<>> RECIPES = {
        {"rifle_shot",
         {0.45f, [](SoundSynth& s) { return Gunshot(s, 95.0f, 1.0f, 0.35f).Click(0.0f, 0.6f).Finish(); }}},
        {"pistol_shot",
         {0.3f, [](SoundSynth& s) { return Gunshot(s, 140.0f, 1.0f, 0.25f).Click(0.0f, 0.5f).Finish(); }}},
        {"bot_shot", {0.4f, [](SoundSynth& s) { return Gunshot(s, 110.0f, 1.0f, 0.4f).Finish(0.8f); }}},
        {"silenced_shot",
         {0.18f,
          [](SoundSynth& s) { return Gunshot(s, 180.0f, 0.5f, 0.8f).Click(0.0f, 0.4f).Finish(0.6f); }}},
        {"empty_click", {0.08f, [](SoundSynth& s) { return s.Click(0.0f, 1.0f).Finish(0.7f); }}},
        {"rifle_aim", {0.3f, [](SoundSynth& s) { return s.Swell(0.0f, 0.3f, 1.0f, 0.9f).Finish(0.4f); }}},
        {"rifle_bolt",
         {0.35f, [](SoundSynth& s) { return s.Click(0.0f, 1.0f).Click(0.18f, 0.9f).Finish(0.8f); }}},
        {"reload_ammo_left",
         {1.6f,
          [](SoundSynth& s) {
              return s.Click(0.1f, 0.8f)
                  .Swell(0.2f, 0.4f, 0.3f, 0.9f)
                  .Click(0.9f, 1.0f)
                  .Click(1.3f, 0.7f)
                  .Finish(0.8f);
          }}},
        {"reload_out_of_ammo",
         {2.2f,
          [](SoundSynth& s) {
              // Matches reload_ammo_left up to the click at 0.9; clicks at 1.6 and 1.78 then
              // replace the one at 1.3, which is why this recipe is 0.6 seconds longer.
              return s.Click(0.1f, 0.8f)
                  .Swell(0.2f, 0.4f, 0.3f, 0.9f)
                  .Click(0.9f, 1.0f)
                  .Click(1.6f, 1.0f)
                  .Click(1.78f, 0.9f)
                  .Finish(0.8f);
          }}},
        {"weapon_inspect",
         {1.2f,
          [](SoundSynth& s) { return s.Swell(0.0f, 1.0f, 0.5f, 0.95f).Click(0.6f, 0.5f).Finish(0.5f); }}},
        {"grenade_throw",
         {0.6f,
          [](SoundSynth& s) { return s.Click(0.0f, 0.7f).Swell(0.15f, 0.45f, 1.0f, 0.85f).Finish(0.6f); }}},
        {"footstep",
         {0.16f,
          [](SoundSynth& s) {
              return s.Noise(0.0f, 0.16f, 1.0f, 30.0f, 0.92f).Tone(0.0f, 0.1f, 90, 60, 0.5f, 40).Finish(0.5f);
          }}},
        {"impact_metal",
         {0.5f,
          [](SoundSynth& s) {
              // The tones start from 820, 1290 and 2170, which are not whole multiples of one
              // another, so they do not merge into one harmonic note.
              return s.Click(0.0f, 1.0f)
                  .Tone(0.0f, 0.5f, 820, 800, 0.5f, 9.0f)
                  .Tone(0.0f, 0.5f, 1290, 1270, 0.35f, 12.0f)
                  .Tone(0.0f, 0.5f, 2170, 2150, 0.25f, 16.0f)
                  .Finish(0.8f);
          }}},
        {"impact_concrete",
         {0.25f,
          [](SoundSynth& s) {
              return s.Noise(0.0f, 0.25f, 1.0f, 25.0f, 0.5f).Click(0.0f, 0.6f).Finish(0.7f);
          }}},
        {"impact_dirt",
         {0.22f, [](SoundSynth& s) { return s.Noise(0.0f, 0.22f, 1.0f, 22.0f, 0.85f).Finish(0.6f); }}},
        {"impact_body",
         {0.2f,
          [](SoundSynth& s) {
              return s.Noise(0.0f, 0.2f, 0.7f, 30.0f, 0.9f).Tone(0.0f, 0.2f, 120, 70, 1.0f, 25).Finish(0.8f);
          }}},
        {"explosion",
         {2.0f,
          [](SoundSynth& s) {
              // Three layers of different spans: noise for the full 2 seconds, a second noise for
              // the first 0.3 and a tone for the first 1.5.
              return s.Noise(0.0f, 2.0f, 1.0f, 2.2f, 0.93f)
                  .Noise(0.0f, 0.3f, 0.6f, 12.0f, 0.3f)
                  .Tone(0.0f, 1.5f, 70, 35, 0.9f, 2.5f)
                  .Finish(0.95f);
          }}},
        {"ui_click",
         {0.05f, [](SoundSynth& s) { return s.Tone(0.0f, 0.05f, 1400, 1000, 1.0f, 60).Finish(0.5f); }}},
        {"countdown_beep",
         {0.18f, [](SoundSynth& s) { return s.Tone(0.0f, 0.18f, 880, 880, 1.0f, 8).Finish(0.5f); }}},
        {"player_hurt",
         {0.3f,
          [](SoundSynth& s) {
              return s.Tone(0.0f, 0.3f, 300, 180, 1.0f, 8).Noise(0.0f, 0.15f, 0.4f, 20, 0.8f).Finish(0.6f);
          }}},
        {"jump", {0.2f, [](SoundSynth& s) { return s.Swell(0.0f, 0.2f, 1.0f, 0.9f).Finish(0.4f); }}},
        {"land",
         {0.2f,
          [](SoundSynth& s) {
              return s.Noise(0.0f, 0.2f, 1.0f, 24.0f, 0.94f).Tone(0.0f, 0.12f, 80, 50, 0.7f, 30).Finish(0.6f);
          }}},
    };
    return RECIPES;
}

}  // namespace

// The count is read before the vector is moved from, which holds because _sampleCount is declared
// ahead of _samples in the class.
AudioClip::AudioClip(std::string id, int sampleRate, std::vector<float> samples)
    : Asset(std::move(id)),
      _sampleRate(sampleRate),
      _sampleCount(static_cast<int>(samples.size())),
      _samples(std::move(samples)) {}

AudioClip::AudioClip(std::string id, int sampleRate, int sampleCount,
                     std::function<std::vector<float>()> make)
    : Asset(std::move(id)), _sampleRate(sampleRate), _sampleCount(sampleCount), _make(std::move(make)) {}

const std::vector<float>& AudioClip::Samples() const {
    // Other threads wait here until the first one has finished. If the generator throws, the flag
    // stays unset and the next call tries again.
    std::call_once(_made, [this] {
        // Clips constructed with ready samples have no generator and keep what they were given.
        if (!_make) return;
        _samples = _make();
        // Pads with silence or cuts so that the vector matches SampleCount, which Length has
        // already reported and which mixing uses as its index bound.
        _samples.resize(static_cast<size_t>(_sampleCount), 0.0f);
        // Frees whatever the generator captured; it is not needed again.
        _make = nullptr;
    });
    return _samples;
}

std::shared_ptr<const AudioClip> AudioClip::Synthesize(std::string_view name) {
    // Stripped before the lookup and the seed, so "clip:jump" and "jump" give the same id and the
    // same samples.
    if (name.starts_with("clip:")) name.remove_prefix(5);
    const auto found = Recipes().find(name);
    if (found == Recipes().end()) throw ContentError("no sound generator named '" + std::string(name) + "'");
    // Copied, along with the seed, into the closure, which outlives this call; name is only a view
    // and may not.
    const Recipe recipe = found->second;
    const uint64_t seed = Seed(name);
    // Made when first played: a run that plays nothing (headless) never pays for the samples.
    return std::make_shared<AudioClip>("clip:" + std::string(name), RATE,
                                       SoundSynth::SampleCount(RATE, recipe.Seconds), [recipe, seed] {
                                           SoundSynth synth(RATE, recipe.Seconds, seed);
                                           return recipe.Make(synth);
                                       });
}

std::vector<std::string> AudioClip::GeneratorNames() {
    std::vector<std::string> names;
    // Names come out in alphabetical order because the map is sorted.
    for (const auto& [name, recipe] : Recipes()) names.push_back(name);
    return names;
}

}  // namespace engine

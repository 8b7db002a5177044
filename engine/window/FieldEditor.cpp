/*
 * Draws one labelled row for a reflected field and returns what the person changed as a Request,
 * leaving the field itself alone. Draw picks the widget from the type name; the helpers for
 * numbers, vectors, choices and text return an empty optional while nothing changed, or the new
 * value as JSON. References and free-form JSON have their own methods because they add buttons. A
 * JSON edit spans many frames, so its text lives in _drafts until it is applied, cancelled or
 * forgotten.
 */
#include "engine/window/FieldEditor.h"

#include <imgui.h>
#include <imgui_stdlib.h>

#include <cmath>
#include <cstdio>

#include "engine/core/ContentError.h"
#include "engine/core/FieldInfo.h"
#include "engine/core/JsonText.h"
#include "engine/core/Math.h"
#include "engine/core/ValueTraits.h"

namespace engine {

namespace {
const ImVec4 DIM{0.6f, 0.6f, 0.6f, 1.0f};

// The live value as floats, for the vector widgets; a malformed value reads as zeros.
void Floats(const Json& live, float* out, int count) {
    for (int i = 0; i < count; ++i) {
        // Array, length and element type are tested each time, so the list [1, "a"] read with a
        // count of 3 gives 1, 0, 0.
        out[i] = live.is_array() && i < static_cast<int>(live.size()) && live[i].is_number()
                     ? live[i].get<float>() + 0.0f  // -0 reads as 0
                     : 0.0f;
    }
}

// Clamping first keeps a channel within two hex digits. 0.5 gives 127.5, which lround takes to
// 128, written as 80.
int Channel(float value) {
    return static_cast<int>(std::lround(Math::Clamp01(value) * 255.0f));
}

// A colour the file wrote as "#rrggbb" stays in that form; otherwise it is a list of numbers.
Json ColourValue(const float* rgba, const Json& file) {
    if (!file.is_string()) return detail::VectorToJson(rgba, 4);
    // Room for the hash, eight hex digits and the terminating zero.
    char text[10];
    // Full alpha is left off: 1, 0.5, 0, 1 becomes #ff8000, while an alpha of 0.5 gives #ff800080.
    if (Channel(rgba[3]) == 255) {
        std::snprintf(text, sizeof(text), "#%02x%02x%02x", Channel(rgba[0]), Channel(rgba[1]),
                      Channel(rgba[2]));
    } else {
        std::snprintf(text, sizeof(text), "#%02x%02x%02x%02x", Channel(rgba[0]), Channel(rgba[1]),
                      Channel(rgba[2]), Channel(rgba[3]));
    }
    return text;
}

std::optional<Json> DrawNumber(const FieldInfo& field, const Json& live) {
    if (field.TypeName() == "float") {
        float value = live.is_number() ? live.get<float>() : 0.0f;
        // Equal limits of 0 and 0 leave the drag unbounded.
        if (ImGui::DragFloat("##v", &value, 0.05f, 0.0f, 0.0f, "%.4g")) return detail::FloatToJson(value);
        return std::nullopt;
    }
    // Integers are edited in 64 bits and reported on Enter, so a half-typed number is not applied.
    long long value = live.is_number() ? live.get<long long>() : 0;
    if (ImGui::InputScalar("##v", ImGuiDataType_S64, &value, nullptr, nullptr, nullptr,
                           ImGuiInputTextFlags_EnterReturnsTrue))
        return value;
    return std::nullopt;
}

std::optional<Json> DrawVector(const FieldInfo& field, const Json& live, const Json& file) {
    const std::string& type = field.TypeName();
    float values[4];
    if (type == "Vector2" || type == "Vector3") {
        const int count = type == "Vector2" ? 2 : 3;
        Floats(live, values, count);
        const bool changed = count == 2 ? ImGui::DragFloat2("##v", values, 0.05f, 0.0f, 0.0f, "%.3g")
                                        : ImGui::DragFloat3("##v", values, 0.05f, 0.0f, 0.0f, "%.3g");
        if (changed) return detail::VectorToJson(values, count);
        return std::nullopt;
    }
    if (type == "Quaternion") {
        Floats(live, values, 4);
        // The list holds its fourth number last, but the constructor takes it first. A change goes
        // back as three Euler angles in degrees, not as four numbers.
        Vector3 euler = Math::EulerAngles(Quaternion(values[3], values[0], values[1], values[2]));
        if (ImGui::DragFloat3("##v", &euler.x, 0.5f, 0.0f, 0.0f, "%.1f deg"))
            return detail::VectorToJson(&euler.x, 3);
        return std::nullopt;
    }
    // Of the types Draw sends here only Vector4 is left, and it is edited as a colour; the file's
    // value decides between hex text and a list.
    Floats(live, values, 4);
    if (ImGui::ColorEdit4("##v", values, ImGuiColorEditFlags_AlphaBar | ImGuiColorEditFlags_AlphaPreviewHalf))
        return ColourValue(values, file);
    return std::nullopt;
}

std::optional<Json> DrawChoice(const FieldInfo& field, const Json& live) {
    const auto& choices = *field.EnumChoices();
    // A live value that is not a name is shown as its JSON text.
    const std::string current = live.is_string() ? live.get<std::string>() : live.dump();
    std::optional<Json> chosen;
    if (ImGui::BeginCombo("##v", current.c_str())) {
        for (const auto& [name, value] : choices) {
            if (ImGui::Selectable(name.c_str(), name == current)) chosen = name;
        }
        ImGui::EndCombo();
    }
    return chosen;
}

std::optional<Json> DrawText(const Json& live, bool asset) {
    std::string text = live.is_string() ? live.get<std::string>() : "";
    // An asset id is only looked up once typed in full.
    const ImGuiInputTextFlags flags = asset ? ImGuiInputTextFlags_EnterReturnsTrue : 0;
    // An emptied asset field is reported as null, an emptied string field as an empty string.
    if (ImGui::InputText("##v", &text, flags)) return asset && text.empty() ? Json(nullptr) : Json(text);
    if (asset && ImGui::IsItemHovered()) ImGui::SetTooltip("an asset id such as mesh:cube; Enter applies it");
    return std::nullopt;
}

bool StartsWith(const std::string& text, const char* prefix) {
    // A backward search from position 0 can match only at the start, so the rest of the text is
    // not scanned.
    return text.rfind(prefix, 0) == 0;
}
}  // namespace

FieldEditor::Request FieldEditor::Draw(const FieldInfo& field, const Json& live, const Json& file,
                                       bool editable) {
    const std::string& type = field.TypeName();
    // The widgets share the label ##v, and this ID keeps the fields apart. Each return path below
    // has to pop it again.
    ImGui::PushID(field.Name().c_str());
    ImGui::AlignTextToFramePadding();
    ImGui::TextUnformatted(field.Name().c_str());
    if (ImGui::IsItemHovered()) ImGui::SetTooltip("%s%s", type.c_str(), file.is_null() ? " (default)" : "");
    ImGui::SameLine(ImGui::GetWindowContentRegionMax().x * 0.4f);
    ImGui::SetNextItemWidth(-FLT_MIN);
    Request request;
    // References leave before BeginDisabled because DrawReference omits its buttons itself when
    // the field is not editable.
    if (StartsWith(type, "Ref<")) {
        request = DrawReference(live, editable);
        ImGui::PopID();
        return request;
    }
    ImGui::BeginDisabled(!editable);
    if (type == "bool") {
        bool value = live.is_boolean() && live.get<bool>();
        if (ImGui::Checkbox("##v", &value)) request.Value = value;
    } else if (type == "float" || type == "int") {
        request.Value = DrawNumber(field, live);
    } else if (type == "Vector2" || type == "Vector3" || type == "Vector4" || type == "Quaternion") {
        request.Value = DrawVector(field, live, file);
    } else if (field.EnumChoices()) {
        request.Value = DrawChoice(field, live);
    } else if (type == "string" || StartsWith(type, "asset ")) {
        request.Value = DrawText(live, StartsWith(type, "asset "));
    } else {
        // The disabled scope is closed first, as DrawJson handles editable on its own and keeps
        // its text at full brightness.
        ImGui::EndDisabled();
        request = DrawJson(live, file, editable);
        ImGui::PopID();
        return request;
    }
    ImGui::EndDisabled();
    ImGui::PopID();
    return request;
}

FieldEditor::Request FieldEditor::DrawReference(const Json& live, bool editable) {
    Request request;
    const std::string target =
        live.is_object() && live.contains("object") ? live["object"].get<std::string>() : "";
    if (target.empty()) {
        ImGui::TextColored(DIM, "none");
    } else {
        ImGui::TextUnformatted(target.c_str());
    }
    if (!editable) return request;
    ImGui::SameLine();
    request.Pick = ImGui::SmallButton("Pick");
    if (ImGui::IsItemHovered()) ImGui::SetTooltip("then click the target in the tree or in the view");
    if (!target.empty()) {
        ImGui::SameLine();
        // This stores a JSON null inside the optional, which asks for the reference to be cleared;
        // an empty optional would mean no change.
        if (ImGui::SmallButton("Clear")) request.Value = nullptr;
    }
    return request;
}

FieldEditor::Request FieldEditor::DrawJson(const Json& live, const Json& file, bool editable) {
    Request request;
    // GetID hashes the whole ID stack, so the draft belongs to this field under whatever IDs the
    // caller pushed, such as the component's address in Inspector.
    const std::string id = std::to_string(ImGui::GetID("json"));
    const auto draft = _drafts.find(id);
    if (draft == _drafts.end()) {
        // Lists and records show their file value, which names references as content does.
        const std::string shown = (file.is_null() ? live : file).dump();
        ImGui::TextWrapped("%s", shown.c_str());
        // The draft starts from the indented form; from the next frame on, the text box takes this
        // line's place.
        if (editable && ImGui::IsItemClicked()) _drafts[id] = {(file.is_null() ? live : file).dump(2), ""};
        if (editable && ImGui::IsItemHovered()) ImGui::SetTooltip("click to edit as JSON");
        return request;
    }
    ImGui::InputTextMultiline("##json", &draft->second.Text,
                              ImVec2(-FLT_MIN, ImGui::GetTextLineHeight() * 6));
    if (!draft->second.Error.empty())
        ImGui::TextColored(ImVec4(1.0f, 0.45f, 0.4f, 1.0f), "%s", draft->second.Error.c_str());
    if (ImGui::SmallButton("Apply")) {
        try {
            request.Value = JsonText::Parse(draft->second.Text);
            // Erased only after parsing succeeded. On a ContentError the draft survives with its
            // text, and the message appears below it from the next frame.
            _drafts.erase(draft);
        } catch (const ContentError& error) {
            draft->second.Error = error.what();
        }
        return request;
    }
    ImGui::SameLine();
    if (ImGui::SmallButton("Cancel")) _drafts.erase(draft);
    return request;
}

}  // namespace engine

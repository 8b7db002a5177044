/*
 * Runs the inspector overlay: render figures, the scene tree and the selected object's components,
 * with clicks and edits turned into changes of the loaded SceneDocument. Consume takes SDL events
 * and returns true for those it claims; Draw builds and renders one ImGui frame. Both work on the
 * same selection, pending reference pick, status line and conflict flag. Edits run inside Try, so
 * a standard exception becomes a status message instead of leaving ImGui's begin and end calls
 * unbalanced.
 */
#include "engine/window/Inspector.h"

#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>
#include <imgui_stdlib.h>

#include <algorithm>
#include <filesystem>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/ComponentType.h"
#include "engine/core/ContentError.h"
#include "engine/core/Engine.h"
#include "engine/core/FieldInfo.h"
#include "engine/core/Registry.h"
#include "engine/core/Scene.h"
#include "engine/core/Screen.h"
#include "engine/graphics/Camera.h"
#include "engine/physics/Physics.h"
#include "engine/render/FontAtlas.h"
#include "engine/render/RenderStats.h"
#include "engine/scene/SceneDocument.h"
#include "engine/scene/SceneManager.h"
#include "engine/window/Window.h"

namespace engine {

namespace {
const ImVec4 DIM{0.6f, 0.6f, 0.6f, 1.0f};
const ImVec4 FAILED{1.0f, 0.45f, 0.4f, 1.0f};
const ImVec4 DONE{0.55f, 0.9f, 0.55f, 1.0f};
const ImVec4 PICKING{1.0f, 0.85f, 0.3f, 1.0f};
// The text is the popup's ID as well as its title, so opening, testing and beginning it must use
// the same constant.
constexpr const char* CONFLICT_POPUP = "The scene file changed on disk";

// Null without a SceneManager as well as without a document, and callers treat the two alike.
SceneDocument* DocumentOf(Engine& engine) {
    auto* scenes = engine.GetModule<SceneManager>();
    return scenes ? scenes->Document() : nullptr;
}

std::string FileName(const std::filesystem::path& path) {
    return path.filename().string();
}
}  // namespace

// The context is created first because the calls after it work on the current context. The two
// backends come last and tie it to this window and its GL context.
Inspector::Inspector(Window& window) : _window(window) {
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    // Without a file name ImGui does not store its window layout, so each run starts from the
    // position and size given in Draw.
    ImGui::GetIO().IniFilename = nullptr;
    ImGui::StyleColorsDark();
    // The engine's own font reads better than the built-in bitmap one; without it, that one.
    if (std::filesystem::is_regular_file(FontAtlas::DEFAULT_FONT_PATH))
        ImGui::GetIO().Fonts->AddFontFromFileTTF(FontAtlas::DEFAULT_FONT_PATH, 15.0f);
    ImGui::GetStyle().WindowRounding = 4.0f;
    ImGui::GetStyle().FrameRounding = 3.0f;
    ImGui_ImplSDL2_InitForOpenGL(window.Handle(), window.Context());
    // The GLSL version has to suit the kind of context the window created, ES or desktop core.
    ImGui_ImplOpenGL3_Init(window.IsGles() ? "#version 300 es" : "#version 330 core");
}

// The reverse of construction: both backends are shut down before the context they are attached to
// is destroyed.
Inspector::~Inspector() {
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
}

// JSON drafts belong to the object being left. Selecting the same object again keeps the text
// being typed.
void Inspector::Select(GameObject* object) {
    if (_selected.Get() != object) _fields.Forget();
    _selected = Ref<GameObject>(object);
}

void Inspector::Report(std::string text, bool failed) {
    _status = {std::move(text), failed};
}

template <class Edit>
void Inspector::Try(Edit&& edit) {
    // Nothing is rolled back here: whatever the edit did before throwing stays done.
    try {
        edit();
    } catch (const std::exception& error) {
        Report(error.what(), true);
    }
}

bool Inspector::Consume(Engine& engine, const SDL_Event& event) {
    if (!_visible) return false;
    // While visible, ImGui is handed each event, including those reported as unclaimed, so its own
    // view of buttons and keys stays complete.
    ImGui_ImplSDL2_ProcessEvent(&event);
    const ImGuiIO& io = ImGui::GetIO();
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN: {
            if (io.WantCaptureMouse) return true;
            // A click in the view picks a pending reference's target; Ctrl+click selects.
            const bool pick = _picking.Owner.Get() != nullptr;
            if (event.button.button != SDL_BUTTON_LEFT || (!pick && !(SDL_GetModState() & KMOD_CTRL)))
                return false;
            if (GameObject* object = ObjectUnder(event.button.x, event.button.y)) {
                Clicked(*object, DocumentOf(engine));
            } else {
                Report("nothing with a collider under the cursor", true);
            }
            // Claimed even when nothing was hit, so a missed click does not also act elsewhere. A
            // pending pick stays pending.
            return true;
        }
        case SDL_MOUSEMOTION:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEWHEEL:
            return io.WantCaptureMouse;
        case SDL_KEYDOWN:
            // Tested before WantCaptureKeyboard, so Ctrl+S saves even while a text field has the
            // keyboard. The same holds for Escape during a pick.
            if (event.key.keysym.sym == SDLK_s && (event.key.keysym.mod & KMOD_CTRL)) {
                Save(engine);
                return true;
            }
            if (event.key.keysym.sym == SDLK_ESCAPE && _picking.Owner.Get()) {
                _picking = {};
                Report("picking cancelled");
                return true;
            }
            return io.WantCaptureKeyboard;
        case SDL_KEYUP:
        case SDL_TEXTINPUT:
            return io.WantCaptureKeyboard;
        default:
            return false;
    }
}

GameObject* Inspector::ObjectUnder(int x, int y) const {
    // Without a main camera the first one by depth stands in; with no camera at all there is no
    // ray to cast.
    const Camera* camera = Camera::Main();
    if (!camera) {
        const auto cameras = Camera::AllByDepth();
        if (cameras.empty()) return nullptr;
        camera = cameras.front();
    }
    // Window points to drawable pixels, and from the top edge to the bottom one.
    int windowWidth = 1;
    int windowHeight = 1;
    SDL_GetWindowSize(_window.Handle(), &windowWidth, &windowHeight);
    // With an 800x600 window on a 1600x1200 drawable both scales are 2, so the click (100, 50)
    // becomes the point (200, 1100). The lower bound of 1 avoids dividing by a zero window size.
    const float scaleX = static_cast<float>(Screen::Width()) / static_cast<float>(std::max(windowWidth, 1));
    const float scaleY = static_cast<float>(Screen::Height()) / static_cast<float>(std::max(windowHeight, 1));
    const Vector3 point(static_cast<float>(x) * scaleX,
                        static_cast<float>(Screen::Height()) - static_cast<float>(y) * scaleY, 0.0f);
    const Ray ray = camera->ScreenPointToRay(point);
    RaycastHit hit;
    // Triggers and all layers are included so that as many objects as possible can be clicked. One
    // without a collider can still be chosen in the tree.
    if (!Physics::Raycast(ray.Origin, ray.Direction, hit, Physics::UNLIMITED, Physics::ALL_LAYERS,
                          QueryTriggerInteraction::Collide))
        return nullptr;
    return hit.GameObject;
}

// Shared by the tree and the view. Without a pending pick the click selects; with one it writes
// the reference and leaves the selection as it was.
void Inspector::Clicked(GameObject& object, SceneDocument* document) {
    Component* owner = _picking.Owner.Get();
    if (!owner) {
        Select(&object);
        return;
    }
    // The name is copied because _picking is reset before the edit. The pick is therefore over
    // even if the edit fails, and has to be started again.
    const std::string field = _picking.Field;
    _picking = {};
    Try([&] {
        if (!document) throw ContentError("no scene file is loaded");
        void* self = owner->Type().SelfOf(owner);
        // A pick remembers its field by name, so the FieldInfo is looked up again here and may not
        // be found.
        const FieldInfo* info = owner->Type().FindField(field, self);
        if (!info) throw ContentError(owner->Type().Name() + " has no field " + field);
        document->SetField(*owner, *info, document->ReferenceTo(object));
        Report(owner->Type().Name() + "." + field + " now points at " + object.GetName());
    });
}

void Inspector::Draw(Engine& engine, const RenderStats& stats, float frameTime) {
    if (!_visible) return;
    // Both backends start their frame before ImGui does, as they supply its display size and
    // input. The draw data exists only after Render.
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
    ImGui::SetNextWindowPos(ImVec2(10, 10), ImGuiCond_FirstUseEver);
    // The height leaves a margin of 10 above and below on small displays: 720 gives 700, while
    // 1080 gives the full 760.
    ImGui::SetNextWindowSize(ImVec2(460, std::min(760.0f, ImGui::GetIO().DisplaySize.y - 20.0f)),
                             ImGuiCond_FirstUseEver);
    ImGui::Begin("Inspector (F1)");
    // The frame time is in seconds: 0.02 reads as 20 ms and 50 fps, and 0 reads as 0 fps instead
    // of dividing by it.
    ImGui::TextColored(DIM, "frame %.2f ms (%.0f fps)  render CPU %.2f ms", frameTime * 1000.0f,
                       frameTime > 0.0f ? 1.0f / frameTime : 0.0f, stats.CpuMilliseconds);
    ImGui::TextColored(DIM, "draw calls %d  triangles %d  meshes %d (culled %d)", stats.DrawCalls,
                       stats.Triangles, stats.MeshesDrawn, stats.MeshesCulled);
    DrawToolbar(engine);
    ImGui::Separator();
    if (ImGui::BeginChild("tree", ImVec2(0, ImGui::GetContentRegionAvail().y * 0.36f), true)) {
        for (const auto& scene : engine.Scenes()) {
            if (!ImGui::TreeNodeEx(scene->Name().c_str(), ImGuiTreeNodeFlags_DefaultOpen)) continue;
            for (GameObject* root : scene->RootObjects()) DrawTree(*root);
            ImGui::TreePop();
        }
    }
    // EndChild is owed whatever BeginChild returned, unlike TreePop, which matches open nodes
    // only.
    ImGui::EndChild();
    if (ImGui::BeginChild("selection")) DrawSelection(engine);
    ImGui::EndChild();
    DrawConflict(engine);
    ImGui::End();
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

void Inspector::DrawToolbar(Engine& engine) {
    SceneDocument* document = DocumentOf(engine);
    ImGui::Separator();
    if (!document) {
        ImGui::TextColored(DIM, "no scene file loaded");
    } else {
        // During a conflict the decision belongs to the popup, so the button is off.
        ImGui::BeginDisabled(_conflict);
        if (ImGui::Button("Save scene")) Save(engine);
        ImGui::EndDisabled();
        // A disabled item does not count as hovered without this flag.
        if (ImGui::IsItemHovered(ImGuiHoveredFlags_AllowWhenDisabled)) ImGui::SetTooltip("Ctrl+S");
        ImGui::SameLine();
        ImGui::TextUnformatted(document->Path().c_str());
        if (document->HasUnsavedEdits()) {
            ImGui::SameLine();
            ImGui::TextColored(PICKING, "(unsaved edits)");
        }
    }
    // A pending pick takes the place of the status message.
    if (_picking.Owner.Get()) {
        ImGui::TextColored(PICKING, "Picking %s: click the target in the tree or in the view (Esc cancels)",
                           _picking.Field.c_str());
    } else if (!_status.Text.empty()) {
        ImGui::PushTextWrapPos(0.0f);
        ImGui::TextColored(_status.Failed ? FAILED : DONE, "%s", _status.Text.c_str());
        ImGui::PopTextWrapPos();
    }
}

void Inspector::DrawTree(GameObject& object) {
    const auto& children = object.GetTransform()->Children();
    // Opening on the arrow alone keeps a click on the name free for selecting or picking.
    ImGuiTreeNodeFlags flags = ImGuiTreeNodeFlags_OpenOnArrow | ImGuiTreeNodeFlags_SpanAvailWidth;
    if (children.empty()) flags |= ImGuiTreeNodeFlags_Leaf;
    if (_selected.Get() == &object) flags |= ImGuiTreeNodeFlags_Selected;
    if (!object.ActiveInHierarchy()) ImGui::PushStyleColor(ImGuiCol_Text, DIM);
    // The address serves as the ID, so objects with equal names stay apart.
    const bool open = ImGui::TreeNodeEx(static_cast<void*>(&object), flags, "%s", object.GetName().c_str());
    if (!object.ActiveInHierarchy()) ImGui::PopStyleColor();
    // A click that opened or closed the node is not also taken as a selection or as a pick's
    // target.
    if (ImGui::IsItemClicked() && !ImGui::IsItemToggledOpen()) {
        auto* scenes = Engine::Current().GetModule<SceneManager>();
        Clicked(object, scenes ? scenes->Document() : nullptr);
    }
    if (!open) return;
    for (Transform* child : children) DrawTree(*child->GetGameObject());
    ImGui::TreePop();
}

void Inspector::DrawSelection(Engine& engine) {
    GameObject* object = _selected.Get();
    if (!object) {
        ImGui::TextColored(DIM, "Select an object in the tree (or Ctrl+click it in the view).");
        return;
    }
    SceneDocument* document = DocumentOf(engine);
    // An empty reason means the object can be edited. A missing document supplies a reason of its
    // own, so editable being true implies that document is not null; the functions called below
    // rely on that when they use the pointer.
    const std::string why = document ? document->WhyNotEditable(*object) : "no scene file is loaded";
    const bool editable = why.empty();
    DrawObjectHeader(*object, document, editable);
    if (!editable) {
        ImGui::PushTextWrapPos(0.0f);
        ImGui::TextColored(DIM, "Shown only: %s.", why.c_str());
        ImGui::PopTextWrapPos();
    }
    DrawTransform(*object, document, editable);
    // Removing a component while listing them would pull the list from under the loop.
    std::vector<Component*> components;
    for (const auto& component : object->Components()) {
        // The transform has its own section above and is left out of this list.
        if (component.get() != object->GetTransform()) components.push_back(component.get());
    }
    for (Component* component : components) DrawComponent(*component, document, editable);
    if (editable) DrawAddComponent(*object, *document);
}

void Inspector::DrawObjectHeader(GameObject& object, SceneDocument* document, bool editable) {
    bool active = object.ActiveSelf();
    ImGui::BeginDisabled(!editable);
    // The document may be null here, but the checkbox is then disabled and the edit does not run.
    if (ImGui::Checkbox("##active", &active)) Try([&] { document->SetActive(object, active); });
    ImGui::EndDisabled();
    if (ImGui::IsItemHovered(ImGuiHoveredFlags_AllowWhenDisabled)) ImGui::SetTooltip("active");
    ImGui::SameLine();
    ImGui::Text("%s", object.GetName().c_str());
    ImGui::SameLine();
    ImGui::TextColored(DIM, "tag %s  layer %d%s", object.Tag().c_str(), object.Layer(),
                       object.ActiveInHierarchy() ? "" : "  (inactive)");
}

void Inspector::DrawTransform(GameObject& object, SceneDocument* document, bool editable) {
    if (!ImGui::CollapsingHeader("Transform", ImGuiTreeNodeFlags_DefaultOpen)) return;
    Transform& transform = *object.GetTransform();
    struct Row {
        const char* Member;
        Vector3 Value;
        float Speed;
    };
    // The names are both the labels and what SetTransform is told to change, so they cannot be
    // reworded for display alone. The rows are copies read afresh each frame, so a value whose
    // edit failed falls back to the real one.
    Row rows[] = {{"position", transform.LocalPosition(), 0.05f},
                  {"rotation", transform.LocalEulerAngles(), 0.5f},
                  {"scale", transform.LocalScale(), 0.02f}};
    ImGui::BeginDisabled(!editable);
    for (Row& row : rows) {
        row.Value += Vector3(0.0f);  // -0 reads as 0
        ImGui::AlignTextToFramePadding();
        ImGui::TextUnformatted(row.Member);
        ImGui::SameLine(ImGui::GetWindowContentRegionMax().x * 0.4f);
        ImGui::SetNextItemWidth(-FLT_MIN);
        ImGui::PushID(row.Member);
        if (ImGui::DragFloat3("##v", &row.Value.x, row.Speed, 0.0f, 0.0f, "%.3g"))
            Try([&] { document->SetTransform(object, row.Member, row.Value); });
        ImGui::PopID();
    }
    ImGui::EndDisabled();
}

void Inspector::DrawComponent(Component& component, SceneDocument* document, bool editable) {
    const ComponentType& type = component.Type();
    // Components of one type share their header text, so the address tells them apart. The IDs of
    // JSON drafts in FieldEditor build on it too.
    ImGui::PushID(&component);
    // Allowing overlap lets the checkbox and the Remove button, placed on the header's line,
    // receive their clicks.
    const bool open = ImGui::CollapsingHeader(
        type.Name().c_str(), ImGuiTreeNodeFlags_DefaultOpen | ImGuiTreeNodeFlags_AllowItemOverlap);
    if (editable) {
        ImGui::SameLine(ImGui::GetWindowContentRegionMax().x - 120.0f);
        // A component that is not a Behaviour gets no checkbox, as the enabled flag is read from
        // Behaviour.
        if (auto* behaviour = dynamic_cast<Behaviour*>(&component)) {
            bool enabled = behaviour->Enabled();
            if (ImGui::Checkbox("##enabled", &enabled))
                Try([&] { document->SetEnabled(component, enabled); });
            if (ImGui::IsItemHovered()) ImGui::SetTooltip("enabled");
            ImGui::SameLine();
        }
        const std::string why = document->WhyNotRemovable(component);
        ImGui::BeginDisabled(!why.empty());
        const bool remove = ImGui::SmallButton("Remove");
        ImGui::EndDisabled();
        if (!why.empty() && ImGui::IsItemHovered(ImGuiHoveredFlags_AllowWhenDisabled))
            ImGui::SetTooltip("%s", why.c_str());
        // Handled after the tooltip, which has to follow the button directly. The component may be
        // gone afterwards, so the function pops its ID and leaves without drawing the fields, also
        // when the removal failed.
        if (remove) {
            Try([&] {
                document->RemoveComponent(component);
                Report("removed " + type.Name());
            });
            ImGui::PopID();
            return;
        }
    }
    if (open) {
        type.ForEachField(type.SelfOf(&component), [&](const FieldInfo& field, void* owner) {
            // The file's value goes along with the live one because it decides the (default) hint,
            // the form of a colour and the text shown for lists and records.
            const Json file = document ? document->FileValue(component, field) : Json();
            const FieldEditor::Request request = _fields.Draw(field, field.Write(owner), file, editable);
            if (request.Pick) {
                // The pick outlasts this frame: the owner and field name wait for Clicked or for
                // Escape in Consume.
                _picking = {Ref<Component>(&component), field.Name()};
            } else if (request.Value) {
                Try([&] {
                    // Warnings come back as a list and exceptions are caught by Try; both end up
                    // as failed status messages.
                    for (const std::string& warning : document->SetField(component, field, *request.Value))
                        Report(field.Name() + ": " + warning, true);
                });
            }
        });
    }
    ImGui::PopID();
}

void Inspector::DrawAddComponent(GameObject& object, SceneDocument& document) {
    ImGui::Spacing();
    ImGui::SetNextItemWidth(-FLT_MIN);
    if (!ImGui::BeginCombo("##add", "Add component...")) return;
    ImGui::SetNextItemWidth(-FLT_MIN);
    // Focus is set only on the frame the list opens, so typing filters at once and focus is not
    // taken again later.
    if (ImGui::IsWindowAppearing()) ImGui::SetKeyboardFocusHere();
    ImGui::InputTextWithHint("##filter", "filter", &_componentFilter);
    std::vector<const ComponentType*> types;
    for (const ComponentType* type : Registry::Instance().Components()) {
        if (!type->CanCreate() || type->Name() == "Transform") continue;
        // The match is case-sensitive and may lie anywhere in the name; an empty filter keeps
        // every type that passed the test above.
        if (type->Name().find(_componentFilter) == std::string::npos) continue;
        types.push_back(type);
    }
    std::sort(types.begin(), types.end(), [](const auto* a, const auto* b) { return a->Name() < b->Name(); });
    for (const ComponentType* type : types) {
        if (!ImGui::Selectable(type->Name().c_str())) continue;
        Try([&] {
            document.AddComponent(object, *type);
            Report("added " + type->Name());
        });
    }
    ImGui::EndCombo();
}

// Reached from both the button and Ctrl+S. An outcome other than Saved is taken as a conflict: the
// flag set here makes the next Draw ask what to do.
void Inspector::Save(Engine& engine) {
    SceneDocument* document = DocumentOf(engine);
    if (!document) {
        Report("no scene file is loaded", true);
        return;
    }
    Try([&] {
        if (document->Save() == SceneDocument::SaveOutcome::Saved) {
            Report("saved " + document->Path());
            return;
        }
        _conflict = true;
        Report("not saved: " + document->Path() + " changed on disk; yours is in " +
                   FileName(document->MinePath()),
               true);
    });
}

void Inspector::DrawConflict(Engine& engine) {
    SceneDocument* document = DocumentOf(engine);
    // A conflict does not outlast its document. Without one the flag is dropped, so no popup
    // appears for a scene loaded later.
    if (!_conflict || !document) {
        _conflict = false;
        return;
    }
    // Opened here instead of in Save because a popup has to be opened and begun at the same level
    // of the ID stack, and Save can also run from Consume, outside a frame. It is opened again for
    // as long as the flag stands.
    if (!ImGui::IsPopupOpen(CONFLICT_POPUP)) ImGui::OpenPopup(CONFLICT_POPUP);
    ImGui::SetNextWindowPos(ImGui::GetMainViewport()->GetCenter(), ImGuiCond_Appearing, ImVec2(0.5f, 0.5f));
    if (!ImGui::BeginPopupModal(CONFLICT_POPUP, nullptr, ImGuiWindowFlags_AlwaysAutoResize)) return;
    const std::string mine = FileName(document->MinePath());
    ImGui::Text("%s was changed by something else since it was loaded.", document->Path().c_str());
    ImGui::Text("It was left as it is; your version was written beside it, to %s.", mine.c_str());
    ImGui::TextColored(DIM, "Replacing it keeps the version from disk beside it first, as %s.theirs.",
                       FileName(document->Path()).c_str());
    ImGui::Spacing();
    if (ImGui::Button("Replace the file with mine")) {
        Try([&] {
            const std::filesystem::path kept = document->Overwrite();
            Report("saved " + document->Path() +
                   (kept.empty() ? std::string() : "; the version from disk is kept in " + FileName(kept)));
        });
        // Cleared even if Overwrite threw; the error is then in the status line, and a later Save
        // can raise the conflict again.
        _conflict = false;
        ImGui::CloseCurrentPopup();
    }
    ImGui::SameLine();
    if (ImGui::Button("Keep the file on disk")) {
        // Reported as failed because the edits are still not in the scene file itself.
        Report("not saved; your version stays in " + mine, true);
        _conflict = false;
        ImGui::CloseCurrentPopup();
    }
    // Owed only when BeginPopupModal returned true, hence the early return above.
    ImGui::EndPopup();
}

}  // namespace engine

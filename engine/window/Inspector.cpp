#include "engine/window/Inspector.h"

#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

#include <string>

#include "engine/core/ComponentType.h"
#include "engine/core/Engine.h"
#include "engine/core/FieldInfo.h"
#include "engine/render/RenderStats.h"
#include "engine/window/Window.h"

namespace engine {

Inspector::Inspector(Window& window) {
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGui::GetIO().IniFilename = nullptr;
    ImGui::StyleColorsDark();
    ImGui_ImplSDL2_InitForOpenGL(window.Handle(), window.Context());
    ImGui_ImplOpenGL3_Init(window.IsGles() ? "#version 300 es" : "#version 330 core");
}

Inspector::~Inspector() {
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
}

bool Inspector::Consume(const SDL_Event& event) {
    if (!_visible) return false;
    ImGui_ImplSDL2_ProcessEvent(&event);
    const ImGuiIO& io = ImGui::GetIO();
    switch (event.type) {
        case SDL_MOUSEMOTION:
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEWHEEL:
            return io.WantCaptureMouse;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
        case SDL_TEXTINPUT:
            return io.WantCaptureKeyboard;
        default:
            return false;
    }
}

void Inspector::Draw(const Engine& engine, const RenderStats& stats, float frameTime) {
    if (!_visible) return;
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
    ImGui::SetNextWindowPos(ImVec2(10, 10), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize(ImVec2(420, 560), ImGuiCond_FirstUseEver);
    ImGui::Begin("Inspector (F1)");
    ImGui::Text("frame %.2f ms (%.0f fps)  render CPU %.2f ms", frameTime * 1000.0f,
                frameTime > 0.0f ? 1.0f / frameTime : 0.0f, stats.CpuMilliseconds);
    ImGui::Text("draw calls %d  triangles %d  meshes %d (culled %d)", stats.DrawCalls, stats.Triangles,
                stats.MeshesDrawn, stats.MeshesCulled);
    ImGui::Separator();
    if (ImGui::BeginChild("tree", ImVec2(0, 260), true)) {
        for (const auto& scene : engine.Scenes()) {
            if (!ImGui::TreeNodeEx(scene->Name().c_str(), ImGuiTreeNodeFlags_DefaultOpen)) continue;
            for (GameObject* root : scene->RootObjects()) DrawTree(*root);
            ImGui::TreePop();
        }
    }
    ImGui::EndChild();
    DrawSelection();
    ImGui::End();
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

void Inspector::DrawTree(GameObject& object) {
    const auto& children = object.GetTransform()->Children();
    ImGuiTreeNodeFlags flags = ImGuiTreeNodeFlags_OpenOnArrow;
    if (children.empty()) flags |= ImGuiTreeNodeFlags_Leaf;
    if (_selected.Get() == &object) flags |= ImGuiTreeNodeFlags_Selected;
    if (!object.ActiveInHierarchy()) ImGui::PushStyleColor(ImGuiCol_Text, ImVec4(0.5f, 0.5f, 0.5f, 1.0f));
    const bool open = ImGui::TreeNodeEx(static_cast<void*>(&object), flags, "%s", object.GetName().c_str());
    if (!object.ActiveInHierarchy()) ImGui::PopStyleColor();
    if (ImGui::IsItemClicked()) _selected = Ref<GameObject>(&object);
    if (!open) return;
    for (Transform* child : children) DrawTree(*child->GetGameObject());
    ImGui::TreePop();
}

void Inspector::DrawSelection() {
    GameObject* object = _selected.Get();
    if (!object) {
        ImGui::TextDisabled("select an object");
        return;
    }
    ImGui::Text("%s  tag %s  layer %d%s", object->GetName().c_str(), object->Tag().c_str(), object->Layer(),
                object->ActiveInHierarchy() ? "" : "  (inactive)");
    const Transform* transform = object->GetTransform();
    const Vector3 p = transform->Position();
    ImGui::Text("position %.2f %.2f %.2f", p.x, p.y, p.z);
    for (const auto& component : object->Components()) {
        const ComponentType& type = component->Type();
        if (!ImGui::CollapsingHeader(type.Name().c_str(), ImGuiTreeNodeFlags_DefaultOpen)) continue;
        type.ForEachField(component.get(), [](const FieldInfo& field, void* owner) {
            ImGui::TextWrapped("%s: %s", field.Name().c_str(), field.Write(owner).dump().c_str());
        });
    }
}

}  // namespace engine

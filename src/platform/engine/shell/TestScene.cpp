/*
 * Fills the given world with a fixed scene: an orbiting camera that also listens for audio, a
 * light, a ground plane, a box and two lines of text. The returned struct holds plain pointers to
 * some of these and owns nothing.
 */
#include "TestScene.h"

#include "../audio/AudioListener.h"
#include "../core/World.h"
#include "../render/Camera.h"
#include "../render/Light.h"
#include "../render/MeshRenderer.h"
#include "../render/TextMesh.h"
#include "OrbitCamera.h"

namespace engine {

TestScene TestScene::Build(World& world) {
    TestScene scene;
    GameObject* cameraObject = world.CreateGameObject("Main Camera");
    cameraObject->SetTag("MainCamera");
    scene.camera = cameraObject->AddComponent<Camera>();
    scene.camera->backgroundColor = Color(0.08f, 0.10f, 0.16f, 1.0f);
    cameraObject->AddComponent<AudioListener>();
    auto* orbit = cameraObject->AddComponent<OrbitCamera>();
    // The aim point lies between the box's centre at 0.25 and the text at 0.72 and 0.95, to keep
    // both in view.
    orbit->target = {0, 0.35f, 0};
    orbit->distance = 2.2f;
    orbit->pitch = 15.0f;
    // Start would place the camera too, but this gives it its pose before any step: 2.2 m at 15
    // degrees puts it near y = 0.92, z = -2.13.
    orbit->Apply();

    GameObject* sun = world.CreateGameObject("Directional Light");
    sun->GetTransform()->SetEulerAngles({50, -30, 0});
    sun->AddComponent<Light>();

    scene.ground = world.CreateGameObject("Ground");
    scene.ground->GetTransform()->SetLocalScale({0.3f, 1, 0.3f});
    scene.ground->AddComponent<MeshRenderer>(PrimitiveType::Plane, Color(0.55f, 0.55f, 0.52f))->castShadows = false;

    scene.box = world.CreateGameObject("Box");
    scene.box->GetTransform()->SetPosition({0, 0.25f, 0});
    scene.box->GetTransform()->SetLocalScale({0.5f, 0.5f, 0.5f});
    scene.box->GetTransform()->SetEulerAngles({0, 30, 0});
    scene.box->AddComponent<MeshRenderer>(PrimitiveType::Box, Color(0.85f, 0.15f, 0.1f));

    GameObject* english = world.CreateGameObject("English");
    // The text is readable from its -z side, which is where the camera starts, so it needs no
    // rotation.
    english->GetTransform()->SetPosition({0, 0.95f, 0});
    scene.english = english->AddComponent<TextMesh>("Block Tower");
    scene.english->characterSize = 0.16f;
    scene.english->color = Color(1.0f, 0.9f, 0.2f);

    GameObject* chinese = world.CreateGameObject("Chinese");
    // The lines are 0.23 m apart, more than their 0.16 m font size, which keeps them from
    // overlapping.
    chinese->GetTransform()->SetPosition({0, 0.72f, 0});
    scene.chinese = chinese->AddComponent<TextMesh>("积木塔");
    scene.chinese->characterSize = 0.16f;
    scene.chinese->color = Color(0.2f, 1.0f, 0.9f);
    return scene;
}

}  // namespace engine

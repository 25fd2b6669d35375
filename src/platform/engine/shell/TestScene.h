#pragma once
// The shell's stand-in scene until the game builds its own: a lit box on a plane under a
// camera, with a line of English and a line of Chinese text above it.

namespace engine {

class Camera;
class GameObject;
class TextMesh;
class World;

struct TestScene {
    Camera* camera = nullptr;
    GameObject* box = nullptr;
    GameObject* ground = nullptr;
    TextMesh* english = nullptr;
    TextMesh* chinese = nullptr;

    static TestScene Build(World& world);
};

}  // namespace engine

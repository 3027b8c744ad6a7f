/*
 * Groups the game's settings and template references into nested plain structs under one root
 * record, each with a reflect method that exposes its fields. Manager copies the loaded asset at
 * boot and the rest of the game reads that copy. Without an asset it uses a default-built record,
 * so the initial values here are then the ones in force and the template references are empty.
 */
#pragma once
// The configuration asset: every fixed piece of content the game reaches, loaded from
// content/config.json. Plain records, read through Manager::config().
#include <string>
#include <vector>

#include "engine/content/template.h"
#include "engine/core/reflect.h"
#include "game/core/audio_clip_ref.h"

namespace game {

using TemplateRef = engine::Asset<engine::Template>;

struct CanvasScalerInformation {
    float defaultSpriteDPI = 0;
    float fallbackScreenDPI = 96;
    float matchWidthOrHeight = 0;
    int physicalUnit = 3;  // 0 cm, 1 mm, 2 inches, 3 points, 4 picas
    float referencePixelsPerUnit = 100;
    engine::Vec2 referenceResolution{1920, 1080};
    float scaleFactor = 1;
    int screenMatchMode = 0;  // 0 match width or height, 1 expand, 2 shrink
    int scaleMode = 0;        // 0 constant pixel size, 1 scale with screen size, 2 constant physical size

    void reflect(engine::FieldVisitor& v);
};

struct GameGUI {
    bool hasGauge = true;
    float screenFadeDuration = 2;
    engine::Color screenFadeColor{0, 0, 0, 1};
    bool useCanvasScaler = false;
    CanvasScalerInformation canvasScaler;
    TemplateRef mainMenuScreen;
    TemplateRef levelSelectionScreen;
    TemplateRef chinocklevelSelectionScreen;
    TemplateRef settings;
    TemplateRef modeSelectScreen;
    TemplateRef LoadingScreen;
    TemplateRef ObjectiveScreen;
    TemplateRef gamePlayManager;
    TemplateRef pauseScreen;
    TemplateRef LevelCompleteScreen;
    TemplateRef LevelFailScreen;
    TemplateRef congratulationsScreen;
    TemplateRef DailyRewardScreen;
    TemplateRef GarageHandlerScreen;
    TemplateRef bikeGamePlayManager;

    void reflect(engine::FieldVisitor& v);
};

// One level's templates. Level set-up takes Mission from entries of GamePlay.Level and
// ChinockMission from entries of GamePlay.ChinockLevel.
struct Missions {
    TemplateRef Mission;
    TemplateRef ChinockMission;
    TemplateRef StartCutScenes;
    TemplateRef EndCutScenes;

    void reflect(engine::FieldVisitor& v);
};

// One selectable slot, holding a template for each kind of vehicle. The stored CarID picks the
// slot for cars, trucks and bikes, while Chinock is read from slot 3 whatever CarID says.
struct VehiclePack {
    TemplateRef Car;
    TemplateRef Bike;
    TemplateRef Truck;
    TemplateRef Chinock;

    void reflect(engine::FieldVisitor& v);
};

struct GamePlay {
    TemplateRef Map;
    TemplateRef GarageSpawner;
    // Indexed from 0 by the stored level number of mode 0; ChinockLevel has its own stored number
    // for mode 1.
    std::vector<Missions> Level;
    std::vector<Missions> ChinockLevel;
    std::vector<VehiclePack> Vehicles;

    void reflect(engine::FieldVisitor& v);
};

// Vehicle start poses, indexed by level like the mission lists. The Chinock pair serves every
// vehicle of mode 1, cars included. Position and rotation are looked up separately, so a list that
// is too short leaves only its own half of the pose to the template.
struct GameOptions {
    std::vector<engine::Vec3> InitialPosition;
    std::vector<engine::Vec3> InitialRotation;
    std::vector<engine::Vec3> ChinockPosition;
    std::vector<engine::Vec3> ChinockRotation;

    void reflect(engine::FieldVisitor& v);
};

struct CameraOptions {
    TemplateRef SimpleCam;
    TemplateRef CarControllerCam;
    TemplateRef BikeCamera;

    void reflect(engine::FieldVisitor& v);
};

struct AudioOptions {
    // Run-time switches: SetMusic and SetSound overwrite both at boot with the stored preferences,
    // which count as on when unset.
    bool music = true;
    bool soundfx = true;
    AudioClipRef BGMusic;
    AudioClipRef ButtonClickSound;
    AudioClipRef EngineSound;
    AudioClipRef CollectionSound;
    AudioClipRef LevelCompleteSound;
    AudioClipRef Fireworks;
    AudioClipRef TurnLeft;
    AudioClipRef TurnRight;
    AudioClipRef Siren;
    AudioClipRef GoStraight;
    AudioClipRef Parking;

    void reflect(engine::FieldVisitor& v);
};

struct GlobalInfo {
    // Becomes the engine's time scale at boot, so 1 is normal speed.
    float gameSpeed = 1;
    bool cloudBuild = false;
    GameGUI gameGUI;
    GamePlay gamePlay;
    // An inline record cannot be null; level set-up treats a cleared flag as "no gamePlay".
    bool hasGamePlay = true;
    GameOptions gameOptions;
    CameraOptions cameraOptions;
    AudioOptions audioOptions;

    void reflect(engine::FieldVisitor& v);
};

}  // namespace game

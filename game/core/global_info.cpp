#include "game/core/global_info.h"

namespace game {

using engine::field;

void CanvasScalerInformation::reflect(engine::FieldVisitor& v) {
    field(v, "defaultSpriteDPI", defaultSpriteDPI);
    field(v, "fallbackScreenDPI", fallbackScreenDPI);
    field(v, "matchWidthOrHeight", matchWidthOrHeight);
    field(v, "physicalUnit", physicalUnit);
    field(v, "referencePixelsPerUnit", referencePixelsPerUnit);
    field(v, "referenceResolution", referenceResolution);
    field(v, "scaleFactor", scaleFactor);
    field(v, "screenMatchMode", screenMatchMode);
    field(v, "scaleMode", scaleMode);
}

void GameGUI::reflect(engine::FieldVisitor& v) {
    field(v, "hasGauge", hasGauge);
    field(v, "screenFadeDuration", screenFadeDuration);
    field(v, "screenFadeColor", screenFadeColor);
    field(v, "useCanvasScaler", useCanvasScaler);
    field(v, "canvasScaler", canvasScaler);
    field(v, "mainMenuScreen", mainMenuScreen);
    field(v, "levelSelectionScreen", levelSelectionScreen);
    field(v, "chinocklevelSelectionScreen", chinocklevelSelectionScreen);
    field(v, "settings", settings);
    field(v, "modeSelectScreen", modeSelectScreen);
    field(v, "LoadingScreen", LoadingScreen);
    field(v, "ObjectiveScreen", ObjectiveScreen);
    field(v, "gamePlayManager", gamePlayManager);
    field(v, "pauseScreen", pauseScreen);
    field(v, "LevelCompleteScreen", LevelCompleteScreen);
    field(v, "LevelFailScreen", LevelFailScreen);
    field(v, "congratulationsScreen", congratulationsScreen);
    field(v, "DailyRewardScreen", DailyRewardScreen);
    field(v, "GarageHandlerScreen", GarageHandlerScreen);
    field(v, "bikeGamePlayManager", bikeGamePlayManager);
}

void Missions::reflect(engine::FieldVisitor& v) {
    field(v, "Mission", Mission);
    field(v, "ChinockMission", ChinockMission);
    field(v, "StartCutScenes", StartCutScenes);
    field(v, "EndCutScenes", EndCutScenes);
}

void VehiclePack::reflect(engine::FieldVisitor& v) {
    field(v, "Car", Car);
    field(v, "Bike", Bike);
    field(v, "Truck", Truck);
    field(v, "Chinock", Chinock);
}

void GamePlay::reflect(engine::FieldVisitor& v) {
    field(v, "Map", Map);
    field(v, "GarageSpawner", GarageSpawner);
    field(v, "Level", Level);
    field(v, "ChinockLevel", ChinockLevel);
    field(v, "Vehicles", Vehicles);
}

void GameOptions::reflect(engine::FieldVisitor& v) {
    field(v, "InitialPosition", InitialPosition);
    field(v, "InitialRotation", InitialRotation);
    field(v, "ChinockPosition", ChinockPosition);
    field(v, "ChinockRotation", ChinockRotation);
}

void CameraOptions::reflect(engine::FieldVisitor& v) {
    field(v, "SimpleCam", SimpleCam);
    field(v, "CarControllerCam", CarControllerCam);
    field(v, "BikeCamera", BikeCamera);
}

void AudioOptions::reflect(engine::FieldVisitor& v) {
    field(v, "music", music);
    field(v, "soundfx", soundfx);
    field(v, "BGMusic", BGMusic);
    field(v, "ButtonClickSound", ButtonClickSound);
    field(v, "EngineSound", EngineSound);
    field(v, "CollectionSound", CollectionSound);
    field(v, "LevelCompleteSound", LevelCompleteSound);
    field(v, "Fireworks", Fireworks);
    field(v, "TurnLeft", TurnLeft);
    field(v, "TurnRight", TurnRight);
    field(v, "Siren", Siren);
    field(v, "GoStraight", GoStraight);
    field(v, "Parking", Parking);
}

void GlobalInfo::reflect(engine::FieldVisitor& v) {
    field(v, "gameSpeed", gameSpeed);
    field(v, "cloudBuild", cloudBuild);
    field(v, "gameGUI", gameGUI);
    field(v, "gamePlay", gamePlay);
    field(v, "gameOptions", gameOptions);
    field(v, "cameraOptions", cameraOptions);
    field(v, "audioOptions", audioOptions);
}

}  // namespace game

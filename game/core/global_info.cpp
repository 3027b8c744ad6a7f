/*
 * Lists, struct by struct, the configuration fields shown to a FieldVisitor. Each reflect passes
 * its members in the written order and does nothing else, so what happens to a value is up to the
 * visitor. A member added to one of these structs stays unseen by visitors until it gets a line
 * here.
 */
#include "game/core/global_info.h"

namespace game {

void CanvasScalerInformation::reflect(engine::FieldVisitor& v) {
    CP_FIELD(v, defaultSpriteDPI);
    CP_FIELD(v, fallbackScreenDPI);
    CP_FIELD(v, matchWidthOrHeight);
    CP_FIELD(v, physicalUnit);
    CP_FIELD(v, referencePixelsPerUnit);
    CP_FIELD(v, referenceResolution);
    CP_FIELD(v, scaleFactor);
    CP_FIELD(v, screenMatchMode);
    CP_FIELD(v, scaleMode);
}

// CP_FIELD takes the bare member name, so the uneven capitals (mainMenuScreen, LoadingScreen) must
// match the struct's declaration exactly.
void GameGUI::reflect(engine::FieldVisitor& v) {
    CP_FIELD(v, hasGauge);
    CP_FIELD(v, screenFadeDuration);
    CP_FIELD(v, screenFadeColor);
    CP_FIELD(v, useCanvasScaler);
    CP_FIELD(v, canvasScaler);
    CP_FIELD(v, mainMenuScreen);
    CP_FIELD(v, levelSelectionScreen);
    CP_FIELD(v, chinocklevelSelectionScreen);
    CP_FIELD(v, settings);
    CP_FIELD(v, modeSelectScreen);
    CP_FIELD(v, LoadingScreen);
    CP_FIELD(v, ObjectiveScreen);
    CP_FIELD(v, gamePlayManager);
    CP_FIELD(v, pauseScreen);
    CP_FIELD(v, LevelCompleteScreen);
    CP_FIELD(v, LevelFailScreen);
    CP_FIELD(v, congratulationsScreen);
    CP_FIELD(v, DailyRewardScreen);
    CP_FIELD(v, GarageHandlerScreen);
    CP_FIELD(v, bikeGamePlayManager);
}

// Chinock data runs beside the general set across several structs: ChinockMission here,
// ChinockLevel in GamePlay, ChinockPosition and ChinockRotation in GameOptions,
// chinocklevelSelectionScreen in GameGUI.
void Missions::reflect(engine::FieldVisitor& v) {
    CP_FIELD(v, Mission);
    CP_FIELD(v, ChinockMission);
    CP_FIELD(v, StartCutScenes);
    CP_FIELD(v, EndCutScenes);
}

void VehiclePack::reflect(engine::FieldVisitor& v) {
    CP_FIELD(v, Car);
    CP_FIELD(v, Bike);
    CP_FIELD(v, Truck);
    CP_FIELD(v, Chinock);
}

void GamePlay::reflect(engine::FieldVisitor& v) {
    CP_FIELD(v, Map);
    CP_FIELD(v, GarageSpawner);
    CP_FIELD(v, Level);
    CP_FIELD(v, ChinockLevel);
    CP_FIELD(v, Vehicles);
}

void GameOptions::reflect(engine::FieldVisitor& v) {
    CP_FIELD(v, InitialPosition);
    CP_FIELD(v, InitialRotation);
    CP_FIELD(v, ChinockPosition);
    CP_FIELD(v, ChinockRotation);
}

void CameraOptions::reflect(engine::FieldVisitor& v) {
    CP_FIELD(v, SimpleCam);
    CP_FIELD(v, CarControllerCam);
    CP_FIELD(v, BikeCamera);
}

void AudioOptions::reflect(engine::FieldVisitor& v) {
    CP_FIELD(v, music);
    CP_FIELD(v, soundfx);
    CP_FIELD(v, BGMusic);
    CP_FIELD(v, ButtonClickSound);
    CP_FIELD(v, EngineSound);
    CP_FIELD(v, CollectionSound);
    CP_FIELD(v, LevelCompleteSound);
    CP_FIELD(v, Fireworks);
    CP_FIELD(v, TurnLeft);
    CP_FIELD(v, TurnRight);
    CP_FIELD(v, Siren);
    CP_FIELD(v, GoStraight);
    CP_FIELD(v, Parking);
}

// The top-level record, the one the loader in core_types.cpp creates and fills. gameSpeed and
// cloudBuild sit directly on it; the other settings are grouped under the five fields after them.
void GlobalInfo::reflect(engine::FieldVisitor& v) {
    CP_FIELD(v, gameSpeed);
    CP_FIELD(v, cloudBuild);
    CP_FIELD(v, gameGUI);
    CP_FIELD(v, gamePlay);
    CP_FIELD(v, gameOptions);
    CP_FIELD(v, cameraOptions);
    CP_FIELD(v, audioOptions);
}

}  // namespace game

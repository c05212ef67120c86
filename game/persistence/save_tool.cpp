#include "game/persistence/save_tool.h"

#include <charconv>
#include <cmath>
#include <exception>
#include <nlohmann/json.hpp>

#include "engine/compat/std_compat.h"
#include "game/persistence/data_manager.h"

namespace save_tool {
namespace {

using Json = nlohmann::ordered_json;

Json Number(float f) {
    if (std::isnan(f)) return "NaN";
    if (std::isinf(f)) return f > 0 ? "Infinity" : "-Infinity";
    // Through the float's shortest decimal form, so 0.1f prints as 0.1 rather
    // than as the double nearest to it.
    char text[32];
    auto result = engine::compat::ToChars(text, text + sizeof text, f);
    return std::stod(std::string(text, result.ptr));
}

Json Vector(const Vector3DataType& v) {
    return {{"X", Number(v.X)}, {"Y", Number(v.Y)}, {"Z", Number(v.Z)}};
}

}  // namespace

std::string GameDataToJson(const GameData& g) {
    const SettingsData& s = g.Settings;
    const PlayerData& p = g.Player;
    Json settings = {
        {"Sounds", s.Sounds},
        {"Vibration", s.Vibration},
        {"CameraMoveMin", Number(s.CameraMoveMin)},
        {"CameraMoveMax", Number(s.CameraMoveMax)},
        {"FreeCameraCameraMoveFactor", Number(s.FreeCameraCameraMoveFactor)},
        {"FreeCameraCameraMoveFactorDefault", Number(s.FreeCameraCameraMoveFactorDefault)},
        {"FreeCameraMoveFactor", Number(s.FreeCameraMoveFactor)},
        {"FreeCameraMoveFactorDefault", Number(s.FreeCameraMoveFactorDefault)},
        {"FreeCameraSpeed", Number(s.FreeCameraSpeed)},
        {"FreeCameraSpeedDefault", Number(s.FreeCameraSpeedDefault)},
        {"FreeCameraPositionOffset", Vector(s.FreeCameraPositionOffset)},
        {"FreeCameraPositionOffsetDefault", Vector(s.FreeCameraPositionOffsetDefault)},
        {"FreeCameraAngles", Vector(s.FreeCameraAngles)},
        {"FreeCameraAnglesDefault", Vector(s.FreeCameraAnglesDefault)},
        {"TargetCameraPosOffset", Vector(s.TargetCameraPosOffset)},
        {"TargetCameraPosOffsetDefault", Vector(s.TargetCameraPosOffsetDefault)},
        {"TargetCameraLookOffset", Vector(s.TargetCameraLookOffset)},
        {"TargetCameraLookOffsetDefault", Vector(s.TargetCameraLookOffsetDefault)},
        {"TargetCameraFollowSpeed", Number(s.TargetCameraFollowSpeed)},
        {"TargetCameraFollowSpeedDefault", Number(s.TargetCameraFollowSpeedDefault)},
        {"TargetCameraLookSpeed", Number(s.TargetCameraLookSpeed)},
        {"TargetCameraLookSpeedDefault", Number(s.TargetCameraLookSpeedDefault)},
        {"RemoteLevelOrder", s.RemoteLevelOrder ? Json(*s.RemoteLevelOrder) : Json(nullptr)},
    };
    Json player = {
        {"Money", p.Money},
        {"PlayerPosition", Vector(p.PlayerPosition)},
        {"PlayerRotation",
         {{"X", Number(p.PlayerRotation.X)},
          {"Y", Number(p.PlayerRotation.Y)},
          {"Z", Number(p.PlayerRotation.Z)},
          {"W", Number(p.PlayerRotation.W)}}},
        {"PlayerSpeed", Number(p.PlayerSpeed)},
        {"TutorialFinished", p.TutorialFinished},
    };
    Json root = {{"Settings", settings}, {"Player", player}, {"LevelNumber", g.LevelNumber}};
    // Replace, not throw, on bytes that are not UTF-8: the dump is for looking at a file.
    return root.dump(2, ' ', false, Json::error_handler_t::replace);
}

GameData NewGameData() {
    return GameData(0, 0.5f, {0, 0, 0}, {0, 0, 0}, 1, {0, 0, 0}, {0, 0, 0}, 4, 10);
}

int Dump(const std::string& file, std::ostream& out, std::ostream& err) {
    try {
        std::shared_ptr<GameData> g = Dovra::SaveLoadManager::ReadGameDataFile(
            Dovra::SaveLoadManager::RealFileSystem(), file);
        out << (g ? GameDataToJson(*g) : "null") << "\n";
        return 0;
    } catch (const std::exception& e) {
        err << e.what() << "\n";
        return 1;
    }
}

int New(const std::string& file, std::ostream& err) {
    try {
        Dovra::SaveLoadManager::WriteGameDataFile(Dovra::SaveLoadManager::RealFileSystem(), file,
                                                  NewGameData());
        return 0;
    } catch (const std::exception& e) {
        err << e.what() << "\n";
        return 1;
    }
}

}  // namespace save_tool

/*
 * Turns a GameData graph into text that can be compared line by line with the output of another
 * implementation. Describe takes the level number, then the settings, then the player, and
 * converts each value through FloatText, StringText or a plain integer or flag conversion before
 * appending it to one string. No state is kept between calls, so equal graphs give equal text. The
 * order of the calls in Describe is part of the format.
 */
#pragma once
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "game/persistence/game_data.h"

// The text form of a GameData graph that the C# side (SaveCompat.cs) reads and
// prints: one "Key Value" line per field in declaration order. Floats are the
// 8 hex digits of their bits, so NaN payloads and denormals compare exactly;
// booleans 0/1; strings "null" or "hex:" and their UTF-8 bytes in hex.

namespace save_compat {

// Copies the bits with memcpy, since reading a float through an integer pointer would be undefined
// behaviour. 1.0f gives "3f800000"; 0.0f and -0.0f give "00000000" and "80000000", so a lost sign
// shows even though the two compare equal as floats.
inline std::string FloatText(float f) {
    std::uint32_t bits;
    std::memcpy(&bits, &f, 4);
    char text[16];
    std::snprintf(text, sizeof text, "%08x", bits);
    return text;
}

// An absent string gives "null" and an empty one a bare "hex:", so the two stay distinct. "Az"
// gives "hex:417a". Hex also keeps spaces and line breaks inside a value from breaking up its
// line.
inline std::string StringText(const std::optional<std::string>& s) {
    if (!s) return "null";
    std::string out = "hex:";
    char pair[4];
    // The bytes must be unsigned: a signed 0xC3 would widen to ffffffc3, and the four-byte buffer
    // would keep only "fff".
    for (unsigned char c : *s) {
        std::snprintf(pair, sizeof pair, "%02x", c);
        out += pair;
    }
    return out;
}

inline std::string Describe(const GameData& g) {
    std::string out;
    auto line = [&out](const std::string& key, const std::string& value) {
        out += key + " " + value + "\n";
    };
    // Expands one vector into three lines, for example "Player.PlayerPosition.X 3f800000" when X
    // is 1.
    auto vector = [&](const std::string& key, const Vector3DataType& v) {
        line(key + ".X", FloatText(v.X));
        line(key + ".Y", FloatText(v.Y));
        line(key + ".Z", FloatText(v.Z));
    };
    const SettingsData& s = g.Settings;
    const PlayerData& p = g.Player;
    line("LevelNumber", std::to_string(g.LevelNumber));
    line("Settings.Sounds", s.Sounds ? "1" : "0");
    line("Settings.Vibration", s.Vibration ? "1" : "0");
    line("Settings.CameraMoveMin", FloatText(s.CameraMoveMin));
    line("Settings.CameraMoveMax", FloatText(s.CameraMoveMax));
    line("Settings.FreeCameraCameraMoveFactor", FloatText(s.FreeCameraCameraMoveFactor));
    line("Settings.FreeCameraCameraMoveFactorDefault",
         FloatText(s.FreeCameraCameraMoveFactorDefault));
    line("Settings.FreeCameraMoveFactor", FloatText(s.FreeCameraMoveFactor));
    line("Settings.FreeCameraMoveFactorDefault", FloatText(s.FreeCameraMoveFactorDefault));
    line("Settings.FreeCameraSpeed", FloatText(s.FreeCameraSpeed));
    line("Settings.FreeCameraSpeedDefault", FloatText(s.FreeCameraSpeedDefault));
    vector("Settings.FreeCameraPositionOffset", s.FreeCameraPositionOffset);
    vector("Settings.FreeCameraPositionOffsetDefault", s.FreeCameraPositionOffsetDefault);
    vector("Settings.FreeCameraAngles", s.FreeCameraAngles);
    vector("Settings.FreeCameraAnglesDefault", s.FreeCameraAnglesDefault);
    vector("Settings.TargetCameraPosOffset", s.TargetCameraPosOffset);
    vector("Settings.TargetCameraPosOffsetDefault", s.TargetCameraPosOffsetDefault);
    vector("Settings.TargetCameraLookOffset", s.TargetCameraLookOffset);
    vector("Settings.TargetCameraLookOffsetDefault", s.TargetCameraLookOffsetDefault);
    line("Settings.TargetCameraFollowSpeed", FloatText(s.TargetCameraFollowSpeed));
    line("Settings.TargetCameraFollowSpeedDefault", FloatText(s.TargetCameraFollowSpeedDefault));
    line("Settings.TargetCameraLookSpeed", FloatText(s.TargetCameraLookSpeed));
    line("Settings.TargetCameraLookSpeedDefault", FloatText(s.TargetCameraLookSpeedDefault));
    line("Settings.RemoteLevelOrder", StringText(s.RemoteLevelOrder));
    line("Player.Money", std::to_string(p.Money));
    vector("Player.PlayerPosition", p.PlayerPosition);
    // The rotation has a fourth component, so it is written out here instead of through vector,
    // which ends at Z.
    line("Player.PlayerRotation.X", FloatText(p.PlayerRotation.X));
    line("Player.PlayerRotation.Y", FloatText(p.PlayerRotation.Y));
    line("Player.PlayerRotation.Z", FloatText(p.PlayerRotation.Z));
    line("Player.PlayerRotation.W", FloatText(p.PlayerRotation.W));
    line("Player.PlayerSpeed", FloatText(p.PlayerSpeed));
    line("Player.TutorialFinished", p.TutorialFinished ? "1" : "0");
    return out;
}

}  // namespace save_compat

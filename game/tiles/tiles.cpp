#include "game/tiles/tiles.h"

#include <charconv>
#include <vector>

#include "engine/scene/transform.h"
#include "game/util/object_activation.h"

namespace {

void HideChildren(const engine::Ref<engine::Object>& container) {
    if (!container) return;
    for (const auto& child : container->children()) child->SetActive(false);
}

std::string_view Trimmed(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return text;
}

bool ReadWholeNumber(std::string_view text, std::int32_t& out) {
    text = Trimmed(text);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return false;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
    return error == std::errc() && end == text.data() + text.size();
}

}  // namespace

Tiles::CodeName Tiles::ParseCodeName(std::string_view codeName) {
    std::vector<std::string_view> parts;
    std::size_t from = 0;
    while (true) {
        const std::size_t comma = codeName.find(',', from);
        parts.push_back(codeName.substr(from, comma - from));
        if (comma == std::string_view::npos) break;
        from = comma + 1;
    }
    const std::string quoted = "code name \"" + std::string(codeName) + "\"";
    if (parts.size() < 3)
        throw TileLevelError(quoted + " has " + std::to_string(parts.size()) +
                             " part(s); it needs three: type,colour,locked");
    CodeName read;
    read.parts = parts.size();
    std::int32_t* fields[3] = {&read.tileType, &read.carColor, &read.locked};
    static constexpr const char* kPartNames[3] = {"type", "colour", "locked"};
    for (std::size_t i = 0; i < 3; ++i)
        if (!ReadWholeNumber(parts[i], *fields[i]))
            throw TileLevelError(quoted + ": " + kPartNames[i] + " \"" + std::string(parts[i]) +
                                 "\" is not a whole number");
    return read;
}

void Tiles::SetTileByCodeName(const std::string& codeName) {
    const CodeName read = ParseCodeName(codeName);
    TileType = static_cast<TileTypes>(read.tileType);
    CarColor = static_cast<CarColors>(read.carColor);
    HasLocked = read.locked != 0;
    SetTile();
}

std::string Tiles::CreateCodeName() const {
    return std::to_string(static_cast<std::int32_t>(TileType)) + "," +
           std::to_string(static_cast<std::int32_t>(CarColor)) + "," + (HasLocked ? "1" : "0");
}

void Tiles::SetTile() {
    ClearForSet();
    switch (TileType) {
        case TileTypes::Inside:
            SetActiveIfAlive(InsideTileModel, true);
            break;
        case TileTypes::Outside:
            SetActiveIfAlive(OutsideTileModel, true);
            break;
        case TileTypes::Car: {
            const std::int32_t colour = static_cast<std::int32_t>(CarColor);
            const std::size_t models = Cars ? Cars->children().size() : 0;
            if (colour < 0 || static_cast<std::size_t>(colour) >= models)
                throw TileLevelError("car colour " + std::to_string(colour) +
                                     " has no car model (there are " + std::to_string(models) +
                                     ")");
            SetActiveIfAlive(InsideTileModel, true);
            Cars->SetActive(true);
            Cars->children()[static_cast<std::size_t>(colour)]->SetActive(true);
            if (HasLocked) SetActiveIfAlive(Lock, true);
            break;
        }
        case TileTypes::Obstacle:
            SetActiveIfAlive(InsideTileModel, true);
            SetActiveIfAlive(Obstacles, true);
            break;
        case TileTypes::Exit:
            SetActiveIfAlive(ExitTileModel, true);
            break;
    }
}

void Tiles::ClearForSet() {
    SetActiveIfAlive(OutsideTileModel, false);
    SetActiveIfAlive(InsideTileModel, false);
    SetActiveIfAlive(ExitTileModel, false);
    HideModelsButFloor();
}

void Tiles::ClearTile() {
    HasLocked = false;
    TileType = TileTypes::Inside;
    SetActiveIfAlive(OutsideTileModel, false);
    SetActiveIfAlive(InsideTileModel, true);
    SetActiveIfAlive(ExitTileModel, false);
    HideModelsButFloor();
}

void Tiles::HideModelsButFloor() {
    SetActiveIfAlive(Cars, false);
    HideChildren(Cars);
    SetActiveIfAlive(Lock, false);
    SetActiveIfAlive(Obstacles, false);
    // The Walls container itself stays as it is; only its models go.
    HideChildren(Walls);
}

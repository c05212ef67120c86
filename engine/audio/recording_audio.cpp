#include "engine/audio/recording_audio.h"

#include "engine/loop/world.h"

namespace engine {

RecordingAudio::RecordingAudio(bool passOn) : previous_(Audio::SetBackend(this)), passOn_(passOn) {}

RecordingAudio::~RecordingAudio() {
    Audio::SetBackend(previous_);
}

void RecordingAudio::StopAll() {
    ++stops_;
    if (passOn_ && previous_) previous_->StopAll();
}

namespace {
std::string ClipName(int clip) {
    const auto& bank = Audio::Clips();
    return clip >= 0 && clip < static_cast<int>(bank.size())
               ? bank[static_cast<std::size_t>(clip)].name
               : std::string("#") + std::to_string(clip);
}
}  // namespace

void RecordingAudio::Play(int clip, float gain) {
    if (passOn_ && previous_) previous_->Play(clip, gain);
    const World* world = World::Current();
    played_.push_back({ClipName(clip), world ? world->time().time : 0.0, clip});
}

void RecordingAudio::SetMusic(int clip, float gain) {
    if (passOn_ && previous_) previous_->SetMusic(clip, gain);
    music_ = clip < 0 ? std::string() : ClipName(clip);
}

std::vector<std::string> RecordingAudio::names() const {
    std::vector<std::string> out;
    out.reserve(played_.size());
    for (const Played& p : played_) out.push_back(p.name);
    return out;
}

}  // namespace engine

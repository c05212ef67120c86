#pragma once
#include <cstdint>

#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "game/game_flow/game_state_adapter.h"

namespace Dovra::GameStatesFactory {
class GameStateController;
}

/// Decides, once for every entry into PLAYING, whether that entry resumes a
/// level or starts one. It resumes only when the game comes straight from
/// SETTINGS and a level is really in progress: PLAYING was entered before
/// and since then the game has been nowhere but in SETTINGS. Every other
/// entry starts a level (deal, count, start event, tutorial), also a return
/// from settings that were opened outside a level.
///
/// The decision is taken on the controller's general event, which is raised
/// before any per-state event, so every PLAYING listener (the deck, the
/// score keeper, the screens) reads the same answer whatever their order.
/// One per game scene, on or after the state controller; it listens from its
/// creation step to its destruction.
class LevelResume : public engine::Component {
  public:
    /// The one created last; none once destroyed.
    static inline engine::Ref<LevelResume> Instance;

    /// True during the PLAYING entry that resumes a level.
    bool IsResuming() const { return _resuming; }
    /// True from a level's start until the game leaves it for anything but
    /// the settings.
    bool IsLevelInProgress() const { return _levelInProgress; }

  protected:
    void OnCreate() override;
    void OnDestroy() override;

  private:
    void OnStateChange(GameStates state);

    engine::Ref<Dovra::GameStatesFactory::GameStateController> _controller;
    std::uint64_t _listenerId = 0;
    GameStates _previous = GameStates::MAIN_MENU;
    bool _levelInProgress = false;
    bool _resuming = false;
};

/// True while entering PLAYING resumes a level (LevelResume::IsResuming of
/// the scene's LevelResume); false without one. Components that set a level
/// up on PLAYING skip their set-up exactly when this is true.
bool IsResumingFromSettings();

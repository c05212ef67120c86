#pragma once
#include <cstdint>
#include <vector>

#include "engine/render/texture.h"
#include "engine/routines/routine.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/ui/image.h"
#include "game/quiz/level_events.h"

/// The opponent roulette of the category step: three head slots are refilled
/// seven times, 0.25 s apart, and the head left in the middle slot is the
/// opponent. 0.8 s after the last refill the game moves on to BETTING and the
/// opponent's index is announced through OnEnemySelected (a position in the
/// head list, which the deck manager's character list follows).
///
/// The category wheel also ends in BETTING. A roulette moves the game on only
/// while it is still in CATEGORY, so whichever of the two ends first decides,
/// and neither drags the game back to BETTING later; the opponent is announced
/// either way, since the level needs one.
///
/// Put it on an object that stays active through CATEGORY and BETTING: its
/// sequence stops when its object is deactivated.
class EnemySelectionController : public engine::Component, public EnemySelectionControllerEvents {
  public:
    // Set by the scene assembly.
    /// The heads of all opponents; at least three, no picture twice.
    std::vector<engine::TextureRef> _enemySelectorList;
    engine::Ref<engine::Image> _headImageLeft;
    engine::Ref<engine::Image> _headImageRight;
    /// Its head is the selected opponent.
    engine::Ref<engine::Image> _headImageMiddle;

    const std::vector<engine::TextureRef>& EnemySelectorList() const { return _enemySelectorList; }
    /// Position in the head list of the head shown in the middle slot.
    int SelectedEnemyIndex() const { return _selectedEnemyIndex; }

    /// Starts the roulette; wired to the state controller's CATEGORY event.
    /// A roulette still running from an earlier CATEGORY is dropped first, so
    /// one CATEGORY step announces one opponent.
    void OnCategoryState();

  protected:
    void OnStart() override;

  private:
    /// One draw of the three slots; shown in them when `show` is set.
    void ChangeSelectedEnemy(bool show);
    void ShowHeads(const std::size_t* heads, std::size_t count, std::size_t middle);
    engine::Routine ChangeSequence();

    int32_t _selectedEnemyIndex = 0;
    engine::RoutineHandle _sequence;
    // Scratch for the spin step, kept to avoid reallocating on every refill.
    std::vector<float> _keys;
    std::vector<std::size_t> _order;
};

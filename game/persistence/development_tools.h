#pragma once
#include <cstdint>

#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/ui/text.h"

// The two on-screen helpers of a development build. The level manager's
// build-type set-up shows their objects in a development build and hides
// them in a released one; hidden, they cost nothing.

/// Shows the frames per second of real time, refreshed twice a second.
class FpsCounter : public engine::Component {
  public:
    // Set by the scene assembly.
    engine::Ref<engine::Text> Label;

  protected:
    void OnEnable() override;
    void OnUpdate() override;

  private:
    double _since = -1;
    int _frames = 0;
};

/// Shows the latest lines of the platform log, newest last.
class DebugConsole : public engine::Component {
  public:
    // Set by the scene assembly.
    engine::Ref<engine::Text> Label;

  protected:
    void OnUpdate() override;

  private:
    std::uint64_t _shownLines = ~std::uint64_t{0};
};

#pragma once
#include <string_view>

#include "engine/scene/component.h"
#include "engine/scene/handle.h"

/// The development log: trace lines that reach the platform log only while
/// the level manager's build type is DEVELOPMENT.
class LogManager : public engine::Component {
  public:
    /// The component created last; none once it is destroyed.
    static inline engine::Ref<LogManager> Instance;

    /// Writes `text` to the platform log in a development build; in a release
    /// build, or with no level manager to tell the build type, writes nothing.
    void DebugLog(std::string_view text) const;

  protected:
    void OnCreate() override { Instance = this; }
};

#pragma once
#include "engine/scene/component.h"

namespace scenes {

/// Asks the remote-configuration controller for its values once, at start,
/// which is what the service start-up does once the remote-config service
/// reports its library ready. Stands in for that start-up until the
/// analytics services exist; the local service is ready at once.
class RemoteConfigFetch : public engine::Component {
  protected:
    void OnStart() override;
};

}  // namespace scenes

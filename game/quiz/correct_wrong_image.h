#pragma once
#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/ui/image.h"

/// Flashes the correct or the wrong image for 0.75 s after every swipe. Only
/// the image components are switched; their objects stay active. A newer
/// swipe does not cancel an older swipe's hiding, so a quick second image may
/// be hidden early.
class CorrectWrongImage : public engine::Component {
  public:
    // Set by the scene assembly.
    engine::Ref<engine::Image> _correctImage;
    engine::Ref<engine::Image> _wrongImage;

  protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    void SetActivationImage(bool isCorrect);
    void DisableAllImage();
};

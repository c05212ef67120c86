/*
 * Shows one of two images per swipe and hides both through a delayed call.
 */
#include "game/quiz/correct_wrong_image.h"

#include "game/quiz/level_events.h"

namespace {

constexpr double kShowSeconds = 0.75;

void SetImageEnabled(const engine::Ref<engine::Image>& image, bool enabled) {
    if (image) image->SetEnabled(enabled);
}

}  // namespace

void CorrectWrongImage::OnCreate() {
    // Hides both images so that neither shows before the first swipe.
    DisableAllImage();
}

void CorrectWrongImage::OnEnable() {
    SwipeManagerEvents::OnSwipeCard.Add(this, &CorrectWrongImage::SetActivationImage);
}

void CorrectWrongImage::OnDisable() {
    SwipeManagerEvents::OnSwipeCard.Remove(this, &CorrectWrongImage::SetActivationImage);
}

void CorrectWrongImage::SetActivationImage(bool isCorrect) {
    SetImageEnabled(_correctImage, isCorrect);
    SetImageEnabled(_wrongImage, !isCorrect);
    // Each swipe queues its own hide: after swipes at 0 s and 0.5 s, the first hide at 0.75 s ends
    // the second image after 0.25 s.
    Invoke(&CorrectWrongImage::DisableAllImage, kShowSeconds);
}

void CorrectWrongImage::DisableAllImage() {
    SetImageEnabled(_correctImage, false);
    SetImageEnabled(_wrongImage, false);
}

#pragma once
#include <string>

#include "engine/scene/component.h"

/// A component that hears every edit of an input field: the scene wires the
/// field's value-changed event to OnValueChanged.
class InputFieldBase : public engine::Component {
  public:
    virtual void OnValueChanged(std::string value) = 0;
};

/// The settings' level-number field. Every edit marks the settings for a
/// restart on closing (before the text is looked at), then stores the text
/// as the level to start at when it is a level number. A text that is not a
/// whole number of the 32-bit range, or a number below 1 (no such level),
/// logs "Format error" and keeps the number stored before.
class InputFieldLevelNumber : public InputFieldBase {
  public:
    void OnValueChanged(std::string value) override;

    /// The level number `value` gives: a decimal integer with an optional
    /// sign and surrounding blanks, at least 1. False otherwise.
    static bool ParseLevelNumber(const std::string& value, int& levelNumber);
};

#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/events/event.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_events.h"

namespace engine {

class Object;

/// A one-line text field. A press on it focuses it (one field at a time);
/// the front end then feeds typed text with Type and Backspace. Editing ends
/// with Submit, a press anywhere outside the field, or focusing another
/// field, and raises onEndEdit with the text.
///
/// Every change of the text, typed or set by code, is filtered by the
/// content type and the character limit and raises onValueChanged when the
/// text really changes; SetTextWithoutNotify does not.
class InputField : public Selectable, public UIPointerDownHandler {
  public:
    enum class ContentType : std::uint8_t {
        Standard,
        IntegerNumber,  ///< digits, with one leading minus sign
    };

    ContentType contentType = ContentType::Standard;
    std::size_t characterLimit = 0;  ///< 0: no limit

    Event<std::string> onValueChanged;
    Event<std::string> onEndEdit;

    const std::string& text() const { return text_; }
    void SetText(const std::string& text) { Replace(text, true); }
    void SetTextWithoutNotify(const std::string& text) { Replace(text, false); }

    /// Appends typed characters (those the content type allows).
    void Type(const std::string& characters);
    /// Removes the last character.
    void Backspace();

    bool isFocused() const;
    /// Focuses this field (ending the edit of any other focused field).
    void ActivateInputField();
    /// Ends the edit: raises onEndEdit if this field was focused.
    void DeactivateInputField();
    void Submit() { DeactivateInputField(); }

    /// The focused field, or nullptr.
    static InputField* Focused();
    /// Called by the pointer routing on every press: ends the edit of the
    /// focused field unless the press landed on it (`hit` is the element
    /// under the pointer, possibly none).
    static void NotifyPress(const Object* hit);

    void OnPointerDown(const PointerEvent& event) override;

  protected:
    /// Losing the object or the component drops the focus without onEndEdit.
    void OnDisable() override;

  private:
    std::string Filter(const std::string& proposed) const;
    void Replace(const std::string& proposed, bool notify);

    std::string text_;
};

}  // namespace engine

/*
 * Edits one line of text and tracks which field has the keyboard focus. Typing, deleting and
 * setting text all pass through Replace, which filters the whole proposed string and raises
 * onValueChanged only on a real change. Focus is a single shared reference that presses, submits
 * and disabling move or clear.
 */
#include "engine/ui/input_field.h"

#include "engine/scene/object.h"

namespace engine {
namespace {

// One focused field for the whole program: there is one keyboard.
Ref<InputField> gFocused;

}  // namespace

std::string InputField::Filter(const std::string& proposed) const {
    std::string out;
    for (char c : proposed) {
        if (characterLimit != 0 && out.size() >= characterLimit) break;
        if (contentType == ContentType::IntegerNumber) {
            const bool digit = c >= '0' && c <= '9';
            // A minus counts only while nothing has been kept yet: "-5" stays, "1-2" becomes "12".
            const bool leadingMinus = c == '-' && out.empty();
            if (!digit && !leadingMinus) continue;
        } else if (c == '\n' || c == '\r') {
            continue;  // one line
        }
        out.push_back(c);
    }
    return out;
}

void InputField::Replace(const std::string& proposed, bool notify) {
    std::string next = Filter(proposed);
    if (next == text_) return;
    text_ = std::move(next);
    if (notify) onValueChanged.Raise(text_);
}

void InputField::Type(const std::string& characters) {
    Replace(text_ + characters, true);
}

void InputField::Backspace() {
    if (text_.empty()) return;
    // Drop a whole UTF-8 sequence, not just its last byte.
    std::size_t end = text_.size() - 1;
    while (end > 0 && (static_cast<unsigned char>(text_[end]) & 0xC0) == 0x80) --end;
    Replace(text_.substr(0, end), true);
}

bool InputField::isFocused() const {
    return gFocused.Get() == this;
}

InputField* InputField::Focused() {
    return gFocused.Get();
}

void InputField::ActivateInputField() {
    if (isFocused() || !IsInteractable()) return;
    // The old field's onEndEdit is raised before this one takes the focus.
    if (InputField* other = gFocused.Get()) other->DeactivateInputField();
    gFocused = this;
}

void InputField::DeactivateInputField() {
    if (!isFocused()) return;
    // Cleared before the event, so a handler that deactivates the field again does nothing.
    gFocused = nullptr;
    onEndEdit.Raise(text_);
}

void InputField::NotifyPress(const Object* hit) {
    InputField* focused = gFocused.Get();
    if (!focused) return;
    // Climbs the parents, so a press on a child of the field keeps the focus; no hit at all ends
    // the edit.
    for (const Object* o = hit; o; o = o->parent())
        if (o == &focused->object()) return;
    focused->DeactivateInputField();
}

void InputField::OnPointerDown(const PointerEvent& /*event*/) {
    ActivateInputField();
}

void InputField::OnDisable() {
    if (isFocused()) gFocused = nullptr;
}

}  // namespace engine

/*
 * Edits and draws one line of UTF-8 text. Type and Backspace change text in place and announce it
 * through Changed. Neither asks for a redraw: AddLook hashes the fields DrawUi reads, so an edit,
 * a new colour or a move of focus shows up as a different key. Focus is not stored here but asked
 * of the UI system each time.
 */
#include "engine/render/InputField.h"

#include <algorithm>

#include "engine/render/CairoDraw.h"
#include "engine/render/UiSystem.h"
#include "engine/render/Utf8.h"

namespace engine {

bool InputField::isFocused() const {
    Engine* e = object().engine();
    return e && e->services.ui && e->services.ui->focusedField() == this;
}

void InputField::Type(std::string_view utf8) {
    std::size_t count = utf8::Count(text);
    std::string before = text;
    for (std::size_t i = 0; i < utf8.size();) {
        char32_t cp = utf8::Next(utf8, i);
        if (cp < 0x20 || cp == 0x7F || cp == utf8::kReplacement) continue;
        if (digitsOnly && (cp < '0' || cp > '9')) continue;
        // Counts code points, not bytes, and includes the text already there. With a limit of 5
        // and "abc" present, typing "defg" adds "de" and stops. Text that code has set beyond the
        // limit is not cut.
        if (characterLimit > 0 && count >= std::size_t(characterLimit)) break;
        utf8::Append(text, cp);
        ++count;
    }
    if (text != before) Changed();
}

void InputField::Backspace(int count) {
    if (count <= 0 || text.empty()) return;
    utf8::PopBack(text, count);
    Changed();
}

void InputField::Changed() {
    std::string now = text;  // a listener may destroy the field while the others run
    onValueChanged.Invoke(now);
}

void InputField::AddLook(LookHash& key) const {
    key.Add(std::string_view(text)).Add(std::string_view(placeholder)).Add(fontSize).Add(padding);
    // Focus is part of the look because it decides whether the caret is drawn.
    key.Add(textColor).Add(placeholderColor).Add(caretColor).Add(backgroundColor).Add(isFocused());
}

void InputField::DrawUi(cairo_t* cr, Color tint) const {
    Rect r = object().LocalRect();
    if (r.w <= 0 || r.h <= 0) return;
    if (backgroundColor) {
        cairo_new_path(cr);
        cairo_rectangle(cr, r.x, r.y, r.w, r.h);
        draw::SetSource(cr, draw::Multiply(*backgroundColor, tint));
        cairo_fill(cr);
    }
    // The cap keeps the inner box from getting a negative width: a field 10 wide with padding 8
    // gets padding 5 and a box of width 0.
    float pad = std::clamp(padding, 0.0f, r.w / 2);
    Vec2 box{r.w - 2 * pad, r.h};
    bool empty = text.empty();
    TextStyle style;
    style.fontSize = fontSize;
    style.horizontal = HorizontalAlign::Left;
    style.wrap = false;
    const TextLayout& layout = layout_.Get(empty ? placeholder : text, style, box);
    float caretWidth = std::max(1.0f, fontSize / 14);
    // A text longer than the box shows its end, where the caret is.
    float shift = empty ? 0 : std::max(0.0f, layout.extent.x + caretWidth - box.x);

    cairo_save(cr);
    cairo_rectangle(cr, r.x + pad, r.y, box.x, box.y);
    cairo_clip(cr);
    // The origin moves to the rectangle's top edge and the flip below makes y run downwards from
    // it. Moving left by shift keeps the caret inside the clip: with a box 184 wide, text 190 and
    // caret 2, shift is 8 and the caret spans 182 to 184.
    cairo_translate(cr, r.x + pad - shift, r.y + r.h);
    cairo_scale(cr, 1, -1);
    DrawTextLayout(cr, layout, draw::Multiply(empty ? placeholderColor : textColor, tint));
    if (isFocused()) {
        float x = empty ? 0 : layout.extent.x;
        float h = fontSize * 1.15f;
        cairo_new_path(cr);
        cairo_rectangle(cr, x, (r.h - h) / 2, caretWidth, h);
        draw::SetSource(cr, draw::Multiply(caretColor, tint));
        cairo_fill(cr);
    }
    cairo_restore(cr);
}

}  // namespace engine

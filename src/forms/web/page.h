// SPDX-License-Identifier: MIT
// The page's side of the web backend (page.js): what the C++ side asks of the document. Texts
// are UTF-8; colours 0xRRGGBB, or -1 for "the form's own"; a font size or boldness of 0 or -1
// keeps the form's. Strings the page returns are malloc'ed and freed by PageString.
#pragma once

#include <cstdint>
#include <string>

extern "C" {
void nodnok_page_form(const char* caption, int width, int height, int background, const char* family, int px, int bold);
void nodnok_page_edit(int id, int x, int y, int w, int h, const char* name, const char* family, int px, int bold,
                      int color);
void nodnok_page_label(int id, int x, int y, int w, int h, const char* name, const char* text, int background,
                       const char* family, int px, int bold, int color, int autosize, int live);
// shown: the caption without its marks; marked: where its underlined character starts, in bytes,
// -1 for none; mnemonic: the code point of the key that presses it (lower case), 0 for none;
// glyph: width × height RGBA pixels, or null. The page lays the face out once it has measured the
// caption, by nodnok_page_button_face.
void nodnok_page_button(int id, int x, int y, int w, int h, const char* name, const char* shown, int marked,
                        int mnemonic, const char* family, int px, int bold, int color, const std::uint8_t* glyph,
                        int glyph_width, int glyph_height);
void nodnok_page_tab_order(const int* ids, int count);
void nodnok_page_show();
void nodnok_page_hide();
void nodnok_page_remove();
// An edit's text in UTF-8: its length in bytes, then the bytes written into a buffer of that
// length and one more for the closing zero (the text is read once for both).
int nodnok_page_text_length(int id);
void nodnok_page_text_into(int id, char* bytes, int size);
void nodnok_page_set_caption(int id, const char* text);
void nodnok_page_set_hint(int id, const char* text);
// Tells the screen reader, once, the label's name and caption.
void nodnok_page_announce(int id);
// A menu of the control of id, under the control of under (its bottom-left corner), or at the
// pointer for under 0; it calls back nodnok_page_menu_closed when it closes.
void nodnok_page_menu(int id, int under, const char* const* captions, const std::uint8_t* enabled, int count);
void nodnok_page_clipboard(const char* text);
// The error box, modal over the page until it is dismissed, when it calls back
// nodnok_page_box_closed. Its text is before, isolated (set apart as a bidirectional isolate;
// null for none) and after.
// ok: its button's caption.
void nodnok_page_box(const char* caption, const char* before, const char* isolated, const char* after, const char* ok);
// The id of the control that has the focus, 0 if none.
int nodnok_page_focused();
// The interaction layer's hooks: focus, select an edit's whole text, draw a button pressed.
void nodnok_page_focus(int id);
void nodnok_page_select_all(int id);
void nodnok_page_pressed(int id, int down);
// The program has ended: once every box is dismissed the page says so, with the exit code.
void nodnok_page_end();
char* nodnok_page_script_path();
char* nodnok_page_lower(const char* text);
// Calls back nodnok_page_event(0, kind) once the current event is done; or once the page has
// drawn its next frame.
void nodnok_page_later(int kind);
void nodnok_page_idle(int kind);
}

namespace forms::web {

// The application's own events the page hands back (nodnok_page_event's kind); the user's input
// has its own calls (controls.cpp). A page has no close box: the browser's closing of its tab or
// window never asks the program.
enum class PageEvent { LanguageChange = 3, EndProgram = 4, StartIdle = 5 };

// Before anything the user does reaches the program: what start-up left for later is done.
void BeforeUserEvent();

// The application's own events: the language changed, the program's end is due.
void ApplicationEvent(PageEvent event);

// Takes a string the page returned.
std::string PageString(char* bytes);

} // namespace forms::web

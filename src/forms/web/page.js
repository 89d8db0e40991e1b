// SPDX-License-Identifier: MIT
// The page side of the web backend: the window's elements, the error box, the menu and the
// program's end, as plain DOM. The C++ side (page.h) decides everything the form shows; this
// file only carries it out.
//
// The user's input is read from the DOM's events and handed as it is to the program's
// interaction layer (controls.cpp), which decides every rule of the keys, the pointer, the focus
// and the menus; where it takes an event the browser's own handling of it is prevented, so that
// every engine behaves alike. The box's and the menu's keys are their own, as a system's are.

mergeInto(LibraryManager.library, {
  $NodnokPage__postset: 'NodnokPage.init();',
  $NodnokPage: {
    form: null,
    controls: {},  // id -> element
    order: [],     // the tab order, elements
    boxes: [],     // error boxes waiting while one is open
    boxOpen: false,
    menu: null,
    ended: false,
    failed: false, // the program stopped, or could not start: nothing of it runs again
    faces: null,   // watches each button's caption for its size
    init: function () {
      // The program's module file, captured while its script runs: the title follows its name.
      var script = (typeof document !== 'undefined' && document.currentScript) ? document.currentScript.src : '';
      NodnokPage.scriptPath = script;
      NodnokPage.watchWindow();
    },
    // Whether an installed app's own window shows the page, not a browser tab. The display mode
    // says so, but a window made full screen, the app's too, is only "fullscreen" while it is:
    // the kind it had before is kept through that. (A page may move between a tab and an app's
    // window, so the kind is followed, not taken once.)
    appWindow: false,
    watchWindow: function () {
      if (typeof window === 'undefined' || !window.matchMedia) return;
      [['standalone', true], ['browser', false]].forEach(function (kind) {
        var query = window.matchMedia('(display-mode: ' + kind[0] + ')');
        var follow = function () { if (query.matches) NodnokPage.appWindow = kind[1]; };
        follow();
        if (query.addEventListener) query.addEventListener('change', follow);
        else if (query.addListener) query.addListener(follow);
      });
    },
    text: function (ptr) { return ptr ? UTF8ToString(ptr) : ''; },
    // A text of megabytes (the error box's, with a pasted text in it), its end found by the
    // engine's own search of the heap: several times faster than the runtime's loop, which
    // UTF8ToString runs before the same decoder.
    longText: function (ptr) {
      return ptr ? UTF8Decoder.decode(HEAPU8.subarray(ptr, HEAPU8.indexOf(0, ptr))) : '';
    },
    // A text of the window in English inside the Russian page (Close): Latin letters, and
    // nothing beyond ASCII. A reader speaks it in English when it is marked so.
    english: function (text) { return /[A-Za-z]/.test(text) && !/[^\x00-\x7f]/.test(text); },
    css: function (rgb) {
      return 'rgb(' + ((rgb >> 16) & 255) + ',' + ((rgb >> 8) & 255) + ',' + (rgb & 255) + ')';
    },
    // A caption's shown text with the character that starts marked bytes in underlined (none
    // where marked is negative).
    caption: function (element, shown, marked) {
      var text = NodnokPage.text(shown);
      if (marked < 0) {
        element.textContent = text;
        return;
      }
      var before = UTF8ToString(shown, marked);
      var rest = Array.from(text.slice(before.length));
      var u = document.createElement('u');
      u.textContent = rest[0];
      element.append(before, u, rest.slice(1).join(''));
    },
    // A button's glyph and caption where the program puts them for the caption's size (in the
    // caption's own CSS pixels, whatever zooms the page), normal and pressed: the style picks one
    // by the button's state. Sizes go in 64ths of a pixel, the fraction the engines lay text out
    // in, so the caption stays where the engine itself would centre it.
    // The faces of the buttons whose captions are given, all measured before any is moved: a
    // move after a measure would lay the page out again before the next. A face whose sizes are
    // those it was laid out for stays as it is.
    layOutFaces: function (captions) {
      var unit = 64;
      var sizes = captions.map(function (caption) {
        var face = caption.label.parentNode;
        return [face, face.clientWidth * unit, face.clientHeight * unit,
                Math.round(caption.size.width * unit), Math.round(caption.size.height * unit)];
      });
      var names = ['--glyph-x', '--glyph-y', '--caption-x', '--caption-y'];
      captions.forEach(function (caption, n) {
        var face = sizes[n][0];
        var laidFor = sizes[n].slice(1).join(' ');
        if (face.nodnokLaidFor === laidFor) return;
        var at = NodnokPage.call(function () {
          return _nodnok_page_button_face(face.parentNode.nodnokId, sizes[n][1], sizes[n][2], sizes[n][3], sizes[n][4], unit);
        });
        if (!at) return;
        face.nodnokLaidFor = laidFor;
        for (var i = 0; i < 8; i++)
          face.style.setProperty(names[i % 4] + (i < 4 ? '' : '-pressed'), HEAP32[(at >> 2) + i] / unit + 'px');
      });
    },
    // A glyph from its RGBA pixels (alpha 0 or 255), drawn as one path for each of its colours,
    // a rectangle for each run of that colour in a row. A canvas for each glyph cost more of the
    // start than the rest of the buttons together (its context, and a layer of its own to paint);
    // an image would need a file or a data URL. Without anti-aliasing the edges snap to device
    // pixels, so the picture stays as sharp as a pixelated canvas at any zoom.
    glyph: function (pixels, width, height) {
      var svg = 'http://www.w3.org/2000/svg';
      var element = document.createElementNS(svg, 'svg');
      element.setAttribute('class', 'glyph');
      element.setAttribute('aria-hidden', 'true');
      element.setAttribute('width', width);
      element.setAttribute('height', height);
      element.setAttribute('shape-rendering', 'crispEdges');
      var colour = function (x, y) {
        var at = pixels + (y * width + x) * 4;
        return HEAPU8[at + 3] ? (HEAPU8[at] << 16) | (HEAPU8[at + 1] << 8) | HEAPU8[at + 2] : -1;
      };
      var runs = {};
      for (var y = 0; y < height; y++) {
        for (var x = 0, run; x < width; x += run) {
          var c = colour(x, y);
          for (run = 1; x + run < width && colour(x + run, y) === c; run++);
          if (c >= 0) runs[c] = (runs[c] || '') + 'M' + x + ' ' + y + 'h' + run + 'v1h-' + run + 'z';
        }
      }
      for (var key in runs) {
        var path = document.createElementNS(svg, 'path');
        path.setAttribute('d', runs[key]);
        path.setAttribute('fill', NodnokPage.css(+key));
        element.append(path);
      }
      return element;
    },
    place: function (element, x, y, w, h) {
      element.style.left = x + 'px';
      element.style.top = y + 'px';
      if (w >= 0) element.style.width = w + 'px';
      if (h >= 0) element.style.height = h + 'px';
    },
    font: function (element, family, px, bold, color) {
      if (family) element.style.fontFamily = family;
      if (px > 0) element.style.fontSize = px + 'px';
      if (bold >= 0) element.style.fontWeight = bold ? 'bold' : 'normal';
      if (color >= 0) element.style.color = NodnokPage.css(color);
    },
    // Runs the program's code for one thing the page hands it. The program's end leaves it by
    // its exit, as a process ends; anything else that comes out of it (an error nothing caught,
    // an abort) has stopped the program, and the page says so.
    call: function (run) {
      if (NodnokPage.failed) return undefined;
      try {
        return run();
      } catch (e) {
        if (!(e instanceof ExitStatus)) NodnokPage.stopped('stopped', String(e && e.message || e));
        return undefined;
      }
    },
    // Hands one event to the program; the program's end (kind 4) is let through after the rest.
    event: function (id, kind, always) {
      if (NodnokPage.ended && !always) return;
      NodnokPage.call(function () { _nodnok_page_event(id, kind); });
    },
    // Why the program is not there, in place of the form, in Russian and in English, with what
    // to do; and a button that starts it again. kind: 'stopped' (it failed while it ran), or why
    // it could not start.
    notes: {
      stopped: ['Программа остановилась из-за внутренней ошибки и больше не может работать. Запустите её снова.',
                'The program stopped because of an internal error and cannot go on. Start it again.'],
      file: ['Страница открыта как файл (file://), а браузер не даёт такой странице загрузить программу (nodnok.wasm). ' +
             'Откройте папку сайта через веб-сервер по HTTP или HTTPS, например командой ' +
             '«python3 -m http.server 8000 --bind 127.0.0.1 --directory site» и адресом http://127.0.0.1:8000/.',
             'The page was opened as a file (file://), and the browser does not let such a page load the program ' +
             '(nodnok.wasm). Serve the site\'s folder over HTTP or HTTPS, for example with ' +
             '"python3 -m http.server 8000 --bind 127.0.0.1 --directory site", and open http://127.0.0.1:8000/.'],
      missing: ['Файл программы nodnok.wasm не найден на сервере. Выложите все файлы сайта вместе, в одну папку, ' +
                'и обновите страницу.',
                'The program\'s file nodnok.wasm is not on the server. Put all of the site\'s files together in ' +
                'one folder, and reload the page.'],
      html: ['Вместо программы (nodnok.wasm) сервер прислал страницу. Положите файл nodnok.wasm рядом с index.html ' +
             'и проверьте, что сервер отдаёт его как есть, с типом application/wasm.',
             'The server sent a page in place of the program (nodnok.wasm). Put nodnok.wasm beside index.html, and ' +
             'make sure the server sends it as it is, as application/wasm.'],
      damaged: ['Файл программы nodnok.wasm повреждён или загружен не полностью. Выложите его на сервер заново ' +
                'и обновите страницу.',
                'The program\'s file nodnok.wasm is damaged or was not loaded whole. Put it on the server again, ' +
                'and reload the page.'],
      network: ['Не удалось загрузить программу (nodnok.wasm): нет связи с сервером. Проверьте подключение ' +
                'и обновите страницу.',
                'The program (nodnok.wasm) could not be loaded: the server cannot be reached. Check the ' +
                'connection, and reload the page.'],
      nowasm: ['Этот браузер не может запустить программу: в нём нет WebAssembly. Откройте страницу в ' +
               'современном браузере.',
               'This browser cannot run the program: it has no WebAssembly. Open the page in a current browser.']
    },
    stopped: function (kind, detail) {
      if (NodnokPage.failed) return;
      NodnokPage.failed = true;
      NodnokPage.ended = true;
      NodnokPage.removeMenu();
      NodnokPage.boxes = [];
      NodnokPage.boxOpen = false;
      Array.prototype.forEach.call(document.querySelectorAll('.boxlayer'), function (layer) { layer.remove(); });
      NodnokPage.behindBox().forEach(function (e) { e.removeAttribute('aria-hidden'); });
      if (NodnokPage.form) NodnokPage.form.remove();
      NodnokPage.form = null;
      NodnokPage.controls = {};
      NodnokPage.order = [];
      delete document.documentElement.dataset.nodnokReady;
      var texts = NodnokPage.notes[kind] || NodnokPage.notes.stopped;
      var note = document.createElement('div');
      note.className = 'ended failed';
      note.setAttribute('role', 'alert');
      [['ru', texts[0]], ['en', texts[1]]].forEach(function (text) {
        var p = document.createElement('p');
        p.lang = text[0];
        p.textContent = text[1];
        note.append(p);
      });
      if (detail) {
        var more = document.createElement('p');
        more.className = 'detail';
        more.lang = 'en';
        more.textContent = detail;
        note.append(more);
      }
      var again = document.createElement('button');
      again.type = 'button';
      again.append('Запустить снова ');
      var english = document.createElement('span');
      english.lang = 'en';
      english.textContent = '(Start again)';
      again.append(english);
      again.addEventListener('click', function () { location.reload(); });
      note.append(again);
      (document.getElementById('screen') || document.body).append(note);
      document.documentElement.dataset.nodnokFailed = kind;
      again.focus();
    },
    // The layer's keys (input::Key): a key of KeyboardEvent.key, else a character's.
    keys: { Tab: 2, Enter: 3, ' ': 4, Spacebar: 4, Escape: 5, Esc: 5, ArrowLeft: 6, Left: 6, ArrowRight: 7,
            Right: 7, ArrowUp: 8, Up: 8, ArrowDown: 9, Down: 9, F4: 10, F10: 11, ContextMenu: 12, Apps: 12 },
    // The control whose release by the pointer was the program's: its click follows.
    released: 0,
    // Whether the context-menu key just seen was taken by the program ('taken') or left to the
    // browser ('left'): the contextmenu event the browser may send after it is then known.
    contextKey: null,
    // The id of the form's control that element is or is in; 0 for none.
    controlOf: function (element) {
      var form = NodnokPage.form;
      for (var e = element; e && form && e !== form; e = e.parentNode)
        if (e.nodnokId && NodnokPage.controls[e.nodnokId] === e) return e.nodnokId;
      return 0;
    },
    // Whether element is the box's, the menu's or the end note's, whose keys are their own.
    ownKeys: function (element) {
      return !!(element && element.closest && element.closest('.boxlayer, .menu, .ended'));
    },
    key: function (e, down) {
      if (NodnokPage.ended || !NodnokPage.form || e.isComposing || e.keyCode === 229) return;
      if (NodnokPage.menu || NodnokPage.ownKeys(e.target)) return;
      var key = NodnokPage.keys[e.key] || 0;
      var typed = 0;
      if (!key && e.key && Array.from(e.key).length === 1) {
        key = 1;
        typed = e.key.codePointAt(0);
      }
      // The place of the key, whatever the layout types there (a Russian layout's С is still C).
      var code = e.code || '', physical = 0;
      if (/^Key[A-Z]$/.test(code)) physical = code.charCodeAt(3) + 32;
      else if (/^Digit[0-9]$/.test(code)) physical = code.charCodeAt(5);
      if (!key && physical) key = 1;
      var modifiers = (e.shiftKey ? 1 : 0) | (e.ctrlKey ? 2 : 0) | (e.altKey ? 4 : 0) | (e.metaKey ? 8 : 0);
      var taken = NodnokPage.call(function () {
        return _nodnok_page_key(down ? 1 : 0, key, modifiers, physical, typed, e.repeat ? 1 : 0);
      });
      if (key === 11 || key === 12) {
        if (down) NodnokPage.contextKey = taken ? 'taken' : 'left';
      } else if (down) {
        NodnokPage.contextKey = null;
      }
      // A button's own activation by Enter or Space is the browser's: never wanted.
      var onButton = e.target && e.target.classList && e.target.classList.contains('bitbtn');
      if (taken || (onButton && (key === 3 || key === 4))) e.preventDefault();
    },
    pointer: function (e, down) {
      if (down) NodnokPage.contextKey = null;
      if (NodnokPage.ended || !NodnokPage.form || NodnokPage.ownKeys(e.target)) return;
      var inForm = NodnokPage.form.contains(e.target);
      if (down && !inForm) return;
      var id = inForm ? NodnokPage.controlOf(e.target) : 0;
      var taken = NodnokPage.call(function () { return _nodnok_page_pointer(down ? 1 : 0, id, e.button, e.detail || 1); });
      // The click the browser sends after this release is the pointer's, done with already.
      if (!down) NodnokPage.released = taken && e.button === 0 ? id : 0;
      // Taken: the focus stays where the program puts it, and no text is selected. A button's
      // own focus on a press of another mouse button than the main one is the browser's, not a
      // push button's: never wanted either.
      var onButton = e.target && e.target.closest && e.target.closest('.bitbtn');
      if (taken || (down && onButton && e.button !== 0)) e.preventDefault();
    },
    context: function (e) {
      var key = NodnokPage.contextKey;
      NodnokPage.contextKey = null;
      if (NodnokPage.ended || !NodnokPage.form || NodnokPage.ownKeys(e.target)) return;
      // The key's request is the program's already: its own menu is open.
      if (key === 'taken') { e.preventDefault(); return; }
      if (!NodnokPage.form.contains(e.target) && key !== 'left') return;
      NodnokPage.menuAt = [e.clientX, e.clientY];
      var id = NodnokPage.controlOf(e.target);
      if (NodnokPage.call(function () { return _nodnok_page_context(id, key === 'left' ? 1 : 0); })) e.preventDefault();
    },
    focusChanged: function (e, into) {
      if (NodnokPage.ended || !NodnokPage.form) return;
      var id = NodnokPage.controlOf(into ? e.target : e.relatedTarget);
      if (!into && id) return; // to another of the form's controls: its focusin says so
      if (into && !id) return;
      NodnokPage.call(function () { _nodnok_page_focus_changed(id); });
    },
    // The menu closed by the user, with the item chosen (-1: none); the program puts the focus
    // back.
    closeMenu: function (index) {
      var menu = NodnokPage.removeMenu();
      if (menu) NodnokPage.call(function () { _nodnok_page_menu_closed(menu.nodnokId, index); });
    },
    // The menu taken away with its form, or replaced by another.
    removeMenu: function () {
      var menu = NodnokPage.menu;
      NodnokPage.menu = null;
      if (menu) menu.remove();
      return menu;
    },
    // A box's text, given in pieces, into its element. A pasted text of megabytes goes in parts
    // of a few thousand characters, each laid out only when it is scrolled into view, and broken
    // between any two characters: the engines lay out a part in a time that grows with it, where
    // breaking at word ends first grows with its square (seconds for a hundred thousand letters
    // in one word). The parts are cut from the pieces as they are, never from the whole text
    // joined first, which would be one more copy of megabytes. The element's text is the whole
    // text still; a short text keeps its words whole.
    fillText: function (element, pieces) {
      var part = 16384, length = 0;
      pieces.forEach(function (piece) { length += piece.length; });
      if (length <= part) {
        element.textContent = pieces.join('');
        return;
      }
      element.classList.add('long');
      var parts = [], open = '';
      pieces.forEach(function (piece) {
        for (var at = 0; at < piece.length;) {
          var end = Math.min(piece.length, at + part - open.length);
          var code = piece.charCodeAt(end - 1);
          if (end < piece.length && code >= 0xD800 && code <= 0xDBFF) end++; // a character is not cut in two
          open += piece.slice(at, end);
          at = end;
          if (open.length >= part) {
            parts.push(open);
            open = '';
          }
        }
      });
      if (open) parts.push(open);
      parts.forEach(function (text) {
        var span = document.createElement('span');
        span.textContent = text;
        element.append(span);
      });
    },
    // Once the box is on the page: the parts not yet laid out are taken to be as tall as the
    // first, which always is (the last as its share of that), so the text scrolls about as far as
    // it reaches; End lays the last out first, and so goes to the very end.
    sizeText: function (element) {
      var parts = element.classList.contains('long') ? element.children : [];
      if (parts.length < 2) return;
      var height = parts[0].getBoundingClientRect().height;
      for (var i = 1; i < parts.length; i++) parts[i].style.containIntrinsicSize = 'auto ' + height + 'px';
      var last = parts[parts.length - 1];
      last.style.containIntrinsicSize = 'auto ' + height * last.textContent.length / parts[0].textContent.length + 'px';
    },
    // What the page shows of itself while a box is up, hidden from a reader then, as the desktop
    // keeps a reader to a modal box: the form and the announcer (nothing else of the page is
    // there but the box). Hidden only: a change to their style would lay out again an edit that
    // holds a pasted text of megabytes, which takes seconds.
    behindBox: function () {
      return [NodnokPage.form, NodnokPage.announcer].filter(function (e) { return e; });
    },
    openBox: function (box) {
      NodnokPage.boxOpen = true;
      // The box's own layer over the whole page, see-through, so that no pointer reaches the form
      // while the box is up: the box is modal by this layer, the focus kept in it (below) and the
      // interaction layer's refusal of every press meanwhile, and not by the browser's modal
      // dialog, whose making the rest of the page inert lays the form out again.
      // For a reader the layer is an application (its keys are the box's), as the form is, and a
      // region marked not live: Orca then tells the box once, from the focus on OK, as an alert
      // with its caption and text, and not again as new content of the page.
      var layer = document.createElement('div');
      layer.className = 'boxlayer';
      layer.setAttribute('role', 'application');
      layer.setAttribute('aria-live', 'off');
      var dialog = document.createElement('dialog');
      dialog.className = 'errorbox';
      // Its texts are the program's English messages (and OK); the page around it is Russian.
      dialog.lang = 'en';
      dialog.setAttribute('role', 'alertdialog');
      dialog.setAttribute('aria-modal', 'true');
      var caption = document.createElement('div');
      caption.className = 'caption';
      caption.id = 'errorbox-caption';
      caption.textContent = box.caption;
      // The caption is the box's name, and only that: a reader would say it again as text.
      caption.setAttribute('aria-hidden', 'true');
      var body = document.createElement('div');
      body.className = 'body';
      var icon = document.createElementNS('http://www.w3.org/2000/svg', 'svg');
      icon.setAttribute('class', 'stop');
      icon.setAttribute('viewBox', '0 0 32 32');
      icon.setAttribute('aria-hidden', 'true');
      var circle = document.createElementNS('http://www.w3.org/2000/svg', 'circle');
      circle.setAttribute('cx', '16'); circle.setAttribute('cy', '16'); circle.setAttribute('r', '15');
      var cross = document.createElementNS('http://www.w3.org/2000/svg', 'path');
      cross.setAttribute('d', 'M10 10L22 22M22 10L10 22');
      icon.append(circle, cross);
      var message = document.createElement('p');
      message.id = 'errorbox-text';
      NodnokPage.fillText(message, box.text);
      body.append(icon, message);
      var ok = document.createElement('button');
      ok.type = 'button';
      ok.className = 'ok';
      ok.textContent = box.ok;
      dialog.setAttribute('aria-labelledby', caption.id);
      dialog.setAttribute('aria-describedby', message.id);
      dialog.append(caption, body, ok);
      layer.append(dialog);
      // The focus stays on OK, or on the text where that takes it. Moved elsewhere (by a script,
      // or by a click on the box's text, which some engines give to the box itself), it is taken
      // back before the page's own handling hears of it; lost to nothing (a script's blur, a
      // click on the text in others), it comes back once the browser has settled where it went;
      // moved while the page's window was not the active one (no focus event comes then), it
      // comes back as the window is active again. (A box taken away with the program's stop
      // keeps nothing of this.)
      var done = false, pressed = false;
      var holds = function (element) { return element === ok || (element === message && message.tabIndex === 0); };
      var gone = function () { return done || !layer.isConnected; };
      // Text the pointer has selected in the box stays selected: the focus is left where the
      // press put it (an engine clears a selection when the focus moves), and the keys are the
      // box's wherever that is (below).
      var selected = function () {
        var selection = window.getSelection();
        return !!selection && !selection.isCollapsed && message.contains(selection.anchorNode);
      };
      var settle = function () {
        setTimeout(function () { if (!gone() && !pressed && !holds(document.activeElement) && !selected()) ok.focus(); }, 0);
      };
      var keep = function (e) {
        if (gone()) {
          document.removeEventListener('focusin', keep, true);
        } else if (!layer.contains(e.target)) {
          e.stopImmediatePropagation();
          ok.focus();
        } else if (!holds(e.target)) {
          settle(); // not while a press selects the text: once it is over
        }
      };
      var lost = function (e) { if (!e.relatedTarget) settle(); };
      var regain = function (e) {
        if (gone()) window.removeEventListener('focus', regain, true);
        else if (e.target === window && !holds(document.activeElement)) ok.focus();
      };
      // A press on the layer or the box's frame moves no focus and selects nothing; the text can
      // still be selected, and the focus is back where it was once the button is up.
      layer.addEventListener('mousedown', function (e) {
        pressed = true;
        if (e.target !== ok && !message.contains(e.target)) e.preventDefault();
      });
      var buttonUp = function () {
        pressed = false;
        if (gone()) document.removeEventListener('mouseup', buttonUp, true);
        else settle();
      };
      var close = function () {
        if (done) return;
        done = true;
        document.removeEventListener('focusin', keep, true);
        document.removeEventListener('keydown', stray, true);
        document.removeEventListener('mouseup', buttonUp, true);
        window.removeEventListener('focus', regain, true);
        layer.removeEventListener('focusout', lost);
        // The focus goes straight back to the form's control while the box is still there: never
        // through the page's body, which a reader would take for a new page.
        NodnokPage.boxOpen = false;
        NodnokPage.behindBox().forEach(function (e) { e.removeAttribute('aria-hidden'); });
        // The program gives the focus back, and shows the next box if one waits (which hides the
        // form again); then this box goes.
        NodnokPage.call(function () { _nodnok_page_box_closed(); });
        dialog.close();
        layer.remove();
        var next = NodnokPage.boxes.shift();
        if (next) NodnokPage.openBox(next);
        else if (NodnokPage.afterBoxes) NodnokPage.afterBoxes();
      };
      ok.addEventListener('click', close);
      // OK is the default button: Enter and Esc close the box wherever its focus is, Space but on
      // the text. A text taller than the box scrolls, by the arrows, Page Up and Down, Home and
      // End from either of the two; and it takes the focus itself (Tab goes between it and OK,
      // and never out of the box), so that a reader can go through it. The keys are the box's
      // wherever the focus is while it is up: none reaches the page behind it.
      var steps = { ArrowDown: 1, ArrowUp: -1, PageDown: 2, PageUp: -2, End: 3, Home: -3 };
      var key = function (e) {
        if (gone() || e.ctrlKey || e.altKey || e.metaKey) return;
        if (e.key === 'Enter' || e.key === 'Escape' || (e.key === ' ' && e.target !== message)) { e.preventDefault(); close(); }
        else if (e.key === 'Tab') {
          e.preventDefault();
          (document.activeElement === ok && message.tabIndex === 0 ? message : ok).focus();
        } else if (e.key in steps || e.key === ' ') {
          e.preventDefault();
          var step = e.key === ' ' ? (e.shiftKey ? -2 : 2) : steps[e.key];
          var line = parseFloat(getComputedStyle(message).lineHeight) || 16;
          var by = Math.abs(step) === 1 ? line : Math.max(line, message.clientHeight - line);
          if (step === 3 && message.classList.contains('long')) message.lastChild.style.contentVisibility = 'visible';
          message.scrollTop = Math.abs(step) === 3 ? (step > 0 ? message.scrollHeight : 0) : message.scrollTop + (step > 0 ? by : -by);
        }
      };
      var stray = function (e) {
        if (gone()) {
          document.removeEventListener('keydown', stray, true);
        } else if (!dialog.contains(e.target)) {
          e.stopImmediatePropagation();
          key(e);
        }
      };
      dialog.addEventListener('keydown', key);
      document.body.append(layer);
      dialog.show();
      NodnokPage.sizeText(message);
      if (message.scrollHeight > message.clientHeight + 1) message.tabIndex = 0;
      ok.focus();
      // Hidden once the focus has left it: a reader is not to lose the focus with what it hides.
      NodnokPage.behindBox().forEach(function (e) { e.setAttribute('aria-hidden', 'true'); });
      document.addEventListener('focusin', keep, true);
      document.addEventListener('keydown', stray, true);
      document.addEventListener('mouseup', buttonUp, true);
      window.addEventListener('focus', regain, true);
      layer.addEventListener('focusout', lost);
    },
    showEnded: function (code) {
      var note = document.createElement('div');
      note.className = 'ended';
      note.setAttribute('role', 'status');
      var text = document.createElement('p');
      // The framework's own texts, the program's (its code still answers once it has ended).
      text.textContent = UTF8ToString(_nodnok_page_end_note(code));
      var again = document.createElement('button');
      again.type = 'button';
      again.textContent = UTF8ToString(_nodnok_page_start_again());
      again.addEventListener('click', function () { location.reload(); });
      note.append(text, again);
      document.body.append(note);
      document.documentElement.dataset.nodnokExit = String(code);
      again.focus();
      // An installed app's own window closes with its program, as the desktop window does; a
      // browser tab keeps the note (scripts may not close a tab they did not open).
      if (NodnokPage.appWindow) window.close();
    }
  },

  nodnok_page_form__deps: ['$NodnokPage'],
  nodnok_page_form: function (caption, width, height, background, family, px, bold) {
    var form = document.createElement('div');
    form.id = 'form';
    form.className = 'form';
    form.setAttribute('role', 'application');
    form.setAttribute('aria-label', NodnokPage.text(caption));
    form.style.width = width + 'px';
    form.style.height = height + 'px';
    document.documentElement.style.setProperty('--form-width', width + 'px');
    form.style.backgroundColor = NodnokPage.css(background);
    NodnokPage.font(form, NodnokPage.text(family), px, bold, -1);
    form.hidden = true;
    document.title = NodnokPage.text(caption);
    // What the reader is told of each command's result: a polite live region outside the form,
    // holding only the newest news, hidden like the form while an error box is up and emptied
    // whenever a box comes, so nothing is read again after it.
    var announcer = document.createElement('div');
    announcer.className = 'offscreen';
    announcer.setAttribute('role', 'status');
    announcer.setAttribute('aria-live', 'polite');
    announcer.setAttribute('aria-atomic', 'true');
    document.body.append(announcer);
    NodnokPage.announcer = announcer;
    NodnokPage.form = form;
    NodnokPage.controls = {};
    NodnokPage.order = [];
    (document.getElementById('screen') || document.body).append(form);
    // The input of the whole page is the window's: a key with the focus on the page's body, a
    // button released off the form.
    document.addEventListener('keydown', function (e) { NodnokPage.key(e, true); });
    document.addEventListener('keyup', function (e) { NodnokPage.key(e, false); });
    form.addEventListener('mousedown', function (e) { NodnokPage.pointer(e, true); });
    document.addEventListener('mouseup', function (e) { NodnokPage.pointer(e, false); });
    document.addEventListener('contextmenu', NodnokPage.context);
    document.addEventListener('focusin', function (e) { NodnokPage.focusChanged(e, true); });
    document.addEventListener('focusout', function (e) { NodnokPage.focusChanged(e, false); });
    // The window active again: the focus it gives back is where a script put it meanwhile, if one
    // did (no focus event told of that while the window was not active).
    window.addEventListener('focus', function (e) {
      if (e.target !== window || NodnokPage.ended) return;
      var id = NodnokPage.controlOf(document.activeElement);
      NodnokPage.call(function () {
        if (id) _nodnok_page_focus_changed(id);
        _nodnok_page_activated();
      });
    });
    // Esc closes the menu wherever the focus went; a press anywhere else dismisses it.
    document.addEventListener('keydown', function (e) {
      if (NodnokPage.menu && e.key === 'Escape') { e.preventDefault(); NodnokPage.closeMenu(-1); }
    });
    document.addEventListener('pointerdown', function (e) {
      if (NodnokPage.menu && !NodnokPage.menu.contains(e.target)) NodnokPage.closeMenu(-1);
    }, true);
    window.addEventListener('languagechange', function () { NodnokPage.event(0, 3); });
  },

  nodnok_page_edit__deps: ['$NodnokPage'],
  nodnok_page_edit: function (id, x, y, w, h, name, family, px, bold, color) {
    var edit = document.createElement('input');
    edit.type = 'text';
    edit.className = 'edit';
    edit.autocomplete = 'off';
    edit.spellcheck = false;
    edit.setAttribute('autocapitalize', 'off');
    edit.setAttribute('inputmode', 'text');
    edit.setAttribute('aria-label', NodnokPage.text(name));
    edit.tabIndex = -1;
    edit.nodnokId = id;
    NodnokPage.font(edit, NodnokPage.text(family), px, bold, color);
    NodnokPage.place(edit, x, y, w, h);
    NodnokPage.controls[id] = edit;
    NodnokPage.form.append(edit);
  },

  nodnok_page_label__deps: ['$NodnokPage'],
  nodnok_page_label: function (id, x, y, w, h, name, text, background, family, px, bold, color, autosize, live) {
    var label = document.createElement('div');
    label.className = 'label';
    label.nodnokId = id;
    var accessibleName = NodnokPage.text(name);
    if (live) {
      // A result: a status whose name says which, told to the reader by the page's own
      // announcer (nodnok_page_announce), each time a command gives it, wherever the focus is.
      // Not a live region itself, which a reader would read again whenever it came back to the
      // page (after each error box), and never for a result that is the same as before.
      label.setAttribute('role', 'status');
      label.setAttribute('aria-live', 'off');
      label.setAttribute('aria-label', accessibleName);
      // A long press on a touch screen opens the same menu.
      var timer = 0;
      var cancel = function () { clearTimeout(timer); timer = 0; };
      label.addEventListener('pointerdown', function (e) {
        if (e.pointerType !== 'touch') return;
        cancel();
        var at = [e.clientX, e.clientY];
        timer = setTimeout(function () {
          timer = 0;
          NodnokPage.menuAt = at;
          NodnokPage.call(function () { _nodnok_page_context(id, 0); });
        }, 500);
      });
      label.addEventListener('pointerup', cancel);
      label.addEventListener('pointercancel', cancel);
      label.addEventListener('pointerleave', cancel);
    } else if (accessibleName && accessibleName !== NodnokPage.text(text)) {
      label.setAttribute('aria-label', accessibleName);
    }
    label.textContent = NodnokPage.text(text);
    if (!live && NodnokPage.english(label.textContent)) label.lang = 'en';
    if (background >= 0) label.style.backgroundColor = NodnokPage.css(background);
    NodnokPage.font(label, NodnokPage.text(family), px, bold, color);
    NodnokPage.place(label, x, y, autosize ? -1 : w, autosize ? -1 : h);
    if (autosize) label.classList.add('autosize');
    NodnokPage.controls[id] = label;
    NodnokPage.form.append(label);
  },

  nodnok_page_button__deps: ['$NodnokPage'],
  nodnok_page_button: function (id, x, y, w, h, name, shown, marked, mnemonic, family, px, bold, color, glyph, glyphWidth, glyphHeight) {
    var button = document.createElement('button');
    button.type = 'button';
    button.className = 'bitbtn';
    button.tabIndex = -1;
    button.nodnokId = id;
    button.setAttribute('aria-label', NodnokPage.text(name));
    if (NodnokPage.english(NodnokPage.text(name))) button.lang = 'en';
    var face = document.createElement('span');
    face.className = 'face';
    var label = document.createElement('span');
    label.className = 'caption';
    NodnokPage.caption(label, shown, marked);
    button.nodnokMnemonic = mnemonic > 0 ? String.fromCodePoint(mnemonic) : '';
    if (button.nodnokMnemonic) button.setAttribute('aria-keyshortcuts', 'Alt+' + button.nodnokMnemonic.toUpperCase());
    face.append(label);
    if (glyph && glyphWidth > 0 && glyphHeight > 0) face.append(NodnokPage.glyph(glyph, glyphWidth, glyphHeight));
    button.append(face);
    NodnokPage.font(button, NodnokPage.text(family), px, bold, color);
    NodnokPage.place(button, x, y, w, h);
    // The face is laid out by the program once the caption has a size, and again whenever that
    // changes (a zoom, another font): before the frame is painted, so nothing moves on screen.
    if (!NodnokPage.faces) {
      NodnokPage.faces = new ResizeObserver(function (entries) {
        NodnokPage.layOutFaces(entries.map(function (entry) { return { label: entry.target, size: entry.contentRect }; }));
      });
    }
    NodnokPage.faces.observe(label);
    // A click with no pointer behind it (a script's element.click() or its own click event, an
    // assistive tool's): the pointer's came as its press and release, and a key's own click is
    // prevented.
    button.addEventListener('click', function (e) {
      var pointer = NodnokPage.released === id;
      NodnokPage.released = 0;
      if (pointer || NodnokPage.ended) return;
      e.preventDefault();
      NodnokPage.call(function () { _nodnok_page_invoke(id); });
    });
    NodnokPage.controls[id] = button;
    NodnokPage.form.append(button);
  },

  nodnok_page_tab_order__deps: ['$NodnokPage'],
  nodnok_page_tab_order: function (ids, count) {
    NodnokPage.order = [];
    for (var i = 0; i < count; i++) {
      var control = NodnokPage.controls[HEAP32[(ids >> 2) + i]];
      if (control) {
        control.tabIndex = 0;
        NodnokPage.order.push(control);
      }
    }
  },

  nodnok_page_show__deps: ['$NodnokPage'],
  nodnok_page_show: function () {
    var form = NodnokPage.form;
    form.hidden = false;
    // The buttons' faces laid out now, in the layout the first focus makes anyway, so that the
    // first frame draws them in place with no layout of its own (the observer then finds each
    // caption the size it was laid out for).
    NodnokPage.layOutFaces(Array.prototype.map.call(form.querySelectorAll('.bitbtn .caption'), function (label) {
      var box = label.getBoundingClientRect();
      return { label: label, size: { width: box.width, height: box.height } };
    }));
    document.documentElement.dataset.nodnokReady = 'true';
    // When the shown form is on the screen: what the start-up is measured to (bench/web).
    requestAnimationFrame(function () {
      setTimeout(function () { document.documentElement.dataset.nodnokReadyAt = String(performance.now()); }, 0);
    });
  },

  nodnok_page_hide__deps: ['$NodnokPage'],
  nodnok_page_hide: function () {
    NodnokPage.removeMenu();
    if (NodnokPage.form) NodnokPage.form.hidden = true;
  },

  nodnok_page_remove__deps: ['$NodnokPage'],
  nodnok_page_remove: function () {
    NodnokPage.removeMenu();
    if (NodnokPage.form) NodnokPage.form.remove();
    NodnokPage.form = null;
    NodnokPage.controls = {};
    NodnokPage.order = [];
    delete document.documentElement.dataset.nodnokReady;
  },

  // The text is taken once, measured, and written where the program's string has made room.
  nodnok_page_text_length__deps: ['$NodnokPage'],
  nodnok_page_text_length: function (id) {
    var control = NodnokPage.controls[id];
    var text = control ? (control.tagName === 'INPUT' ? control.value : control.textContent) : '';
    // Written by the engine's own encoder where it has one: a half of a surrogate pair without
    // its other half (which a script can leave in an edit) is then U+FFFD, here as there.
    NodnokPage.encoder = NodnokPage.encoder || (typeof TextEncoder !== 'undefined' && ''.toWellFormed ? new TextEncoder() : null);
    if (NodnokPage.encoder && !text.isWellFormed()) text = text.toWellFormed();
    NodnokPage.reading = text;
    return lengthBytesUTF8(text);
  },

  nodnok_page_text_into__deps: ['$NodnokPage'],
  nodnok_page_text_into: function (id, bytes, size) {
    var text = NodnokPage.reading || '';
    NodnokPage.reading = null;
    if (size <= 0) return;
    if (!NodnokPage.encoder) {
      stringToUTF8(text, bytes, size);
      return;
    }
    HEAPU8[bytes + NodnokPage.encoder.encodeInto(text, HEAPU8.subarray(bytes, bytes + size - 1)).written] = 0;
  },

  nodnok_page_set_caption__deps: ['$NodnokPage'],
  nodnok_page_set_caption: function (id, text) {
    var control = NodnokPage.controls[id];
    if (control) control.textContent = NodnokPage.text(text);
  },

  nodnok_page_set_hint__deps: ['$NodnokPage'],
  nodnok_page_set_hint: function (id, text) {
    var control = NodnokPage.controls[id];
    if (!control) return;
    var hint = NodnokPage.text(text);
    if (hint) control.title = hint;
    else control.removeAttribute('title');
  },

  nodnok_page_announce__deps: ['$NodnokPage'],
  nodnok_page_announce: function (id) {
    var control = NodnokPage.controls[id], announcer = NodnokPage.announcer;
    if (!control || !announcer) return;
    // The same words as the last time end in a zero-width space, the one time and not the next:
    // a reader takes the same words again for no news, and a command that ran is news.
    var words = (control.getAttribute('aria-label') || '') + ' ' + control.textContent;
    NodnokPage.told = NodnokPage.told === words ? words + '\u200b' : words;
    announcer.textContent = NodnokPage.told;
  },

  nodnok_page_menu__deps: ['$NodnokPage'],
  nodnok_page_menu: function (id, under, captions, enabled, count) {
    NodnokPage.removeMenu();
    var menu = document.createElement('div');
    menu.className = 'menu';
    menu.setAttribute('role', 'menu');
    menu.nodnokId = id;
    var items = [];
    for (var i = 0; i < count; i++) {
      var item = document.createElement('button');
      item.type = 'button';
      item.setAttribute('role', 'menuitem');
      item.textContent = UTF8ToString(HEAP32[(captions >> 2) + i]);
      item.disabled = !HEAP8[enabled + i];
      (function (index) {
        item.addEventListener('click', function () { NodnokPage.closeMenu(index); });
      })(i);
      items.push(item);
      menu.append(item);
    }
    menu.addEventListener('keydown', function (e) {
      var live = items.filter(function (b) { return !b.disabled; });
      var at = live.indexOf(document.activeElement);
      if (e.key === 'ArrowDown' || e.key === 'ArrowUp') {
        e.preventDefault();
        if (live.length) live[(at + (e.key === 'ArrowDown' ? 1 : -1) + live.length) % live.length].focus();
      } else if (e.key === 'Tab') {
        e.preventDefault();
        NodnokPage.closeMenu(-1);
      } else if ((e.key === 'Enter' || e.key === ' ') && at >= 0) {
        // The item chosen by the program's own keys, not by the engine's activation of a button,
        // which not every engine gives a key the same way.
        e.preventDefault();
        NodnokPage.closeMenu(items.indexOf(live[at]));
      }
    });
    // Under the control the program names, else where the pointer asked for it.
    var below = NodnokPage.controls[under];
    var place = below ? below.getBoundingClientRect() : null;
    var at = place ? [place.left, place.bottom] : NodnokPage.menuAt || [0, 0];
    menu.style.left = (at[0] + window.scrollX) + 'px';
    menu.style.top = (at[1] + window.scrollY) + 'px';
    document.body.append(menu);
    NodnokPage.menu = menu;
    // Kept inside the viewport, as a system menu keeps inside the screen.
    var rect = menu.getBoundingClientRect();
    // Whole pixels, so a fraction of the menu's own size cannot put its edge past the viewport's.
    if (rect.right > window.innerWidth) menu.style.left = Math.max(0, Math.floor(window.innerWidth - rect.width + window.scrollX)) + 'px';
    if (rect.bottom > window.innerHeight) menu.style.top = Math.max(0, Math.floor(window.innerHeight - rect.height + window.scrollY)) + 'px';
    var first = items.filter(function (b) { return !b.disabled; })[0];
    if (first) first.focus();
  },

  nodnok_page_clipboard__deps: ['$NodnokPage'],
  nodnok_page_clipboard: function (text) {
    var value = NodnokPage.text(text);
    var fallback = function () {
      var area = document.createElement('textarea');
      area.value = value;
      area.className = 'offscreen';
      document.body.append(area);
      area.select();
      try { document.execCommand('copy'); } catch (e) { /* nothing else to try */ }
      area.remove();
    };
    if (navigator.clipboard && navigator.clipboard.writeText) navigator.clipboard.writeText(value).catch(fallback);
    else fallback();
  },

  nodnok_page_box__deps: ['$NodnokPage'],
  nodnok_page_box: function (caption, before, isolated, after, ok) {
    // The box takes the reader now; what was announced before it is not news after it.
    if (NodnokPage.announcer) NodnokPage.announcer.textContent = '';
    var text = isolated ? [NodnokPage.longText(before), '\u2068', NodnokPage.longText(isolated), '\u2069', NodnokPage.longText(after)]
      : [NodnokPage.longText(before), NodnokPage.longText(after)];
    var box = { caption: NodnokPage.text(caption), text: text, ok: NodnokPage.text(ok) };
    if (NodnokPage.boxOpen) NodnokPage.boxes.push(box);
    else NodnokPage.openBox(box);
  },

  nodnok_page_focused__deps: ['$NodnokPage'],
  nodnok_page_focused: function () {
    var active = document.activeElement;
    return active && active.nodnokId && NodnokPage.form && NodnokPage.form.contains(active) ? active.nodnokId : 0;
  },

  // What the interaction layer asks: the focus on a control, an edit's whole text selected, a
  // button drawn pressed or raised.
  nodnok_page_focus__deps: ['$NodnokPage'],
  nodnok_page_focus: function (id) {
    var control = NodnokPage.controls[id];
    if (control) control.focus({ preventScroll: true });
  },
  nodnok_page_select_all__deps: ['$NodnokPage'],
  nodnok_page_select_all: function (id) {
    // An empty text has nothing to select, and selecting it would lay the page out at once (the
    // first focus comes before the first frame).
    var control = NodnokPage.controls[id];
    if (control && control.select && control.value) control.select();
  },
  nodnok_page_pressed__deps: ['$NodnokPage'],
  nodnok_page_pressed: function (id, down) {
    var control = NodnokPage.controls[id];
    if (control) control.classList.toggle('pressed', !!down);
  },

  nodnok_page_end__deps: ['$NodnokPage'],
  nodnok_page_end: function () {
    NodnokPage.ended = true;
    // Once main has returned (a failed start) its code is the program's; and once every box is
    // dismissed.
    setTimeout(function () {
      var show = function () { NodnokPage.showEnded(EXITSTATUS || 0); };
      if (NodnokPage.boxOpen) NodnokPage.afterBoxes = show;
      else show();
    }, 0);
  },

  nodnok_page_script_path__deps: ['$NodnokPage'],
  nodnok_page_script_path: function () {
    var path = '';
    try {
      path = decodeURIComponent(new URL(NodnokPage.scriptPath || location.href).pathname);
    } catch (e) {
      path = '';
    }
    var size = lengthBytesUTF8(path) + 1;
    var bytes = _malloc(size);
    stringToUTF8(path, bytes, size);
    return bytes;
  },

  nodnok_page_lower__deps: ['$NodnokPage'],
  nodnok_page_lower: function (text) {
    var value = NodnokPage.text(text).toLowerCase();
    var size = lengthBytesUTF8(value) + 1;
    var bytes = _malloc(size);
    stringToUTF8(value, bytes, size);
    return bytes;
  },

  nodnok_page_idle__deps: ['$NodnokPage'],
  nodnok_page_idle: function (kind) {
    requestAnimationFrame(function () { setTimeout(function () { NodnokPage.event(0, kind); }, 0); });
  },

  nodnok_page_later__deps: ['$NodnokPage'],
  nodnok_page_later: function (kind) {
    setTimeout(function () { NodnokPage.event(0, kind, true); }, 0);
  }
});

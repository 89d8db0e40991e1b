// SPDX-License-Identifier: MIT
// The application object: the program's title and icon, its forms, the event loop, the box that
// shows a failed command's error, and the program's end with its exit code.
//
// The program's start-up is three calls on the global Application:
//     Application->Initialize();
//     Application->CreateForm(Form1);
//     return Application->Run();
#pragma once

#include <exception>
#include <memory>
#include <new>
#include <string>
#include <vector>

namespace forms {

class TForm;

class TApplication {
public:
    TApplication();
    ~TApplication();
    TApplication(const TApplication&) = delete;
    TApplication& operator=(const TApplication&) = delete;

    // Connects to the display, sets up the look and the icon (where the platform has not had them
    // since the application object was made, as Windows has) and reads the locale's decimal
    // separator; once for each run of the program (after Run has returned, the next call starts
    // again).
    void Initialize();

    // Creates a form owned by the application; the first one becomes the main form. The
    // reference holds the form's address from before its construction. If construction fails,
    // the error is shown in a box captioned "Application Error" and Run returns 1 without running.
    template <class T>
    void CreateForm(T*& Reference);

    // Shows the main form, runs the event loop until Terminate, then ends the program. Returns
    // the exit code.
    int Run();

    // Asks the event loop to end after the current event; Terminated is true from then on until
    // the program's end.
    void Terminate();
    bool Terminated() const { return terminated_; }

    // The session ends: the program's end as after a close, without asking, then the process
    // exits with code 0 at once.
    [[noreturn]] void Halt();

    // UTF-8.
    const std::string& Title() const { return title_; }
    TForm* MainForm() const { return main_form_; }

    // The locale's decimal symbol, read at Initialize and again on every locale change, which the
    // backend reports here.
    char DecimalSeparator() const { return decimal_separator_; }
    void LocaleChanged();

    // The error box: the message with its closing point, the title as caption, one OK button, the
    // stop icon, modal over the active window.
    void ShowException(const std::exception& error);

private:
    void AddForm(TForm* form);
    void StartupFailed(std::exception_ptr error) noexcept;
    // Hides and destroys the forms, then the backend's application window and display.
    void EndProgram();

    std::string title_;
    std::vector<std::unique_ptr<TForm>> forms_;
    TForm* main_form_ = nullptr;
    bool started_ = false;
    bool terminated_ = false;
    int exit_code_ = 0;
    char decimal_separator_ = '.';
};

// The one application object, there before the program's own code runs.
extern TApplication* const Application;

template <class T>
void TApplication::CreateForm(T*& Reference)
{
    Initialize();
    void* storage = ::operator new(sizeof(T));
    Reference = static_cast<T*>(storage);
    T* form = nullptr;
    try {
        form = new (storage) T(nullptr);
    } catch (...) {
        ::operator delete(storage);
        Reference = nullptr;
        StartupFailed(std::current_exception());
        return;
    }
    AddForm(form);
}

} // namespace forms

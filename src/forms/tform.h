// SPDX-License-Identifier: MIT
// The base of every window. A derived form reads its look and controls from a form description
// and binds them to its members and handlers by name, from tables it gives:
//
//     ReadDescription<TForm1>(description, "TForm1",
//         {{"Edit1", &TForm1::Edit1}, {"Label1", &TForm1::Label1}, ...},
//         {{"BitBtn1Click", &TForm1::BitBtn1Click}, ...});
//
// Each control the table names must be in the description and of the member's class; each
// OnClick in the description must name a handler of the table. Otherwise EReadError.
#pragma once

#include "forms/ereaderror.h"
#include "forms/tcontrols.h"

#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace forms {

class TApplication;
class TFormWindow; // the backend's window; each backend defines it

class TForm : public TObject {
public:
    ~TForm() override;
    TForm(const TForm&) = delete;
    TForm& operator=(const TForm&) = delete;

    // Asks the window to close, as its close box does: the main form's close ends the program,
    // another form is hidden.
    void Close();

    // The backend's window, for the backend and its tests.
    TFormWindow& Window() const { return *window_; }

protected:
    // Owner is the application (null) or another form.
    explicit TForm(TObject* Owner);

    // A control member of T, filled by name.
    template <class T>
    class Field {
    public:
        template <class C>
        Field(const char* name, C* T::*member)
            : name_(name), class_name_(C::kClassName), bind_([member](T& form, TControl* control) {
                  auto* typed = dynamic_cast<C*>(control);
                  if (typed != nullptr)
                      form.*member = typed;
                  return typed != nullptr;
              })
        {
        }
        const char* name_;
        const char* class_name_;
        std::function<bool(T&, TControl*)> bind_;
    };

    // A handler of T, bound by name to the OnClick events that name it.
    template <class T>
    struct Handler {
        const char* name_;
        void (T::*method_)(TObject* Sender);
    };

    // Reads the description, a resource of the program ("TFORM1"; the Qt backend's tests also
    // give a file path), into this form: the window's properties, its controls, then the members
    // and handlers. Called from the derived constructor, once the members it fills exist.
    template <class T>
    void ReadDescription(std::string_view description, std::string_view class_name,
                         std::initializer_list<Field<T>> fields, std::initializer_list<Handler<T>> handlers);

private:
    // What the backend built from the description, in the description's order.
    struct Built {
        TControl* control;
        std::string name;       // as the description gives it ("Edit1")
        std::string class_name; // as the description gives it ("TEdit")
        std::string on_click;   // the handler a TBitBtn's OnClick names; empty if none
    };

    // Finds the description, reads it into the form's model and has the backend build the
    // window and its controls from that. Throws EReadError ("Resource TFORM1 not found",
    // "Error reading TFORM1: ...").
    std::vector<Built> Build(std::string_view description, std::string_view class_name);

    static void Bind(TBitBtn& button, std::function<void(TObject*)> handler);

    // What a close means, which the application decides: set by it, so a form needs no
    // application to be made (the backend's tests make forms alone).
    using CloseRule = void (*)(TForm& form);
    static inline CloseRule close_rule_ = nullptr;

    struct WindowDeleter {
        void operator()(TFormWindow* window) const;
    };
    std::unique_ptr<TFormWindow, WindowDeleter> window_;
    friend class TApplication;
};

template <class T>
void TForm::ReadDescription(std::string_view description, std::string_view class_name,
                            std::initializer_list<Field<T>> fields, std::initializer_list<Handler<T>> handlers)
{
    const std::vector<Built> built = Build(description, class_name);
    T& self = static_cast<T&>(*this);
    for (const Field<T>& field : fields) {
        const Built* found = nullptr;
        for (const Built& b : built)
            if (std::string_view(b.name) == field.name_)
                found = &b;
        if (found == nullptr)
            ThrowReadError({"Error reading ", class_name, ": the description has no control ", field.name_});
        if (!field.bind_(self, found->control))
            ThrowReadError({"Error reading ", class_name, ": ", field.name_, " is a ", found->class_name, ", not a ",
                            field.class_name_});
    }
    for (const Built& b : built) {
        if (b.on_click.empty())
            continue;
        auto* button = dynamic_cast<TBitBtn*>(b.control);
        const Handler<T>* handler = nullptr;
        for (const Handler<T>& h : handlers)
            if (std::string_view(b.on_click) == h.name_)
                handler = &h;
        if (button == nullptr || handler == nullptr)
            ThrowReadError({"Error reading ", b.name, ".OnClick: ", class_name, " has no method ", b.on_click,
                            "(TObject* Sender)"});
        Bind(*button, [&self, method = handler->method_](TObject* Sender) { (self.*method)(Sender); });
    }
}

} // namespace forms

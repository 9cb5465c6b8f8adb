/*
 * Feeds descriptions to ReadComponent and checks the probe window or the error text that comes
 * out. The first test reads a well-formed description and inspects the resulting controls through
 * Windows calls, so it looks at real windows and not just stored values. The second runs a table
 * of faulty descriptions and compares messages. Both build through one helper, which holds the
 * window and the error side by side.
 */
#include "FormReader.h"

#include <gtest/gtest.h>

#include "window/ProbeForm.h"

using namespace classlib;

namespace {

// Owns a probe window built from a description, or the error that building raised.
struct Built {
    // The window is made before the read, so it still exists when the read throws. It has no owner
    // component, which leaves the unique_ptr to delete it.
    std::unique_ptr<TProbeForm> form = std::make_unique<TProbeForm>(nullptr);
    std::string error;
    explicit Built(std::string_view description) {
        try {
            // An empty error means the read succeeded. An exception of an unrelated type is not
            // caught here and fails the running test.
            ReadComponent(*form, description, TProbeForm::Published());
        } catch (const EReadError& e) {
            error = e.Message();
        }
    }
};

// The event line says button1click while the handler is Button1Click, so the click also proves
// that method names match without regard to case. The doubled quotes in the caption stand for one
// quote each.
TEST(DescriptionLoader, BuildsMembersWithTheirSettingsAndBindsEventsByName) {
    Built built(R"(# a comment
component Probe : TProbeForm
  Caption = "Say ""hi"""
  component Button1 : TButton
    Left = 8
    Top = -2
    Width = 75
    Height = 25
    OnClick -> button1click
  end
  component CheckBox1 : TCheckBox
    Checked = True
    Enabled = False
  end
end
)");
    // Stops here on a read error, before the member pointers are used.
    ASSERT_EQ(built.error, "");
    TProbeForm& form = *built.form;
    EXPECT_EQ(form.Name(), "Probe");
    char caption[64] = "";
    GetWindowTextA(form.Handle(), caption, sizeof caption);
    EXPECT_STREQ(caption, "Say \"hi\"");
    ASSERT_NE(form.Button1, nullptr);
    EXPECT_EQ(form.Button1->Name(), "Button1");
    EXPECT_EQ(form.Button1->Owner(), &form);
    EXPECT_EQ(GetParent(form.Button1->Handle()), form.Handle());
    RECT bounds;
    GetWindowRect(form.Button1->Handle(), &bounds);
    // GetWindowRect answers in screen coordinates, while Left and Top are relative to the form's
    // client area. Passing the RECT as two points converts both corners.
    MapWindowPoints(nullptr, form.Handle(), reinterpret_cast<POINT*>(&bounds), 2);
    EXPECT_EQ(bounds.left, 8);
    EXPECT_EQ(bounds.top, -2);
    EXPECT_EQ(bounds.right - bounds.left, 75);
    form.Button1->Click();
    EXPECT_EQ(form.clicks, 1) << "OnClick is not bound to Button1Click";
    ASSERT_NE(form.CheckBox1, nullptr);
    EXPECT_TRUE(form.CheckBox1->Checked());
    EXPECT_FALSE(IsWindowEnabled(form.CheckBox1->Handle()));
}

TEST(DescriptionLoader, RaisesReadErrorNamingTheLineForWhatItDoesNotKnow) {
    struct Case {
        const char* what;
        const char* description;
        const char* error;
    };
    const Case cases[] = {
        {"unknown property", "component P : TProbeForm\n  Colour = clBtnFace\nend", "Line 2: Property Colour does not exist"},
        {"unknown member", "component P : TProbeForm\n  component Button9 : TButton\n  end\nend", "Line 2: TProbeForm has no member Button9"},
        {"member of another class", "component P : TProbeForm\n  component Button1 : TCheckBox\n  end\nend",
         "Line 2: Button1 is of class TButton, not TCheckBox"},
        {"another root class", "component P : TForm1\nend", "Line 1: the window is of class TProbeForm"},
        {"unknown method", "component P : TProbeForm\n  component Button1 : TButton\n    OnClick -> Run\n  end\nend",
         "Line 3: TProbeForm has no method Run"},
        {"unknown event", "component P : TProbeForm\n  component Button1 : TButton\n    OnDblClick -> Button1Click\n  end\nend",
         "Line 3: Property OnDblClick does not exist"},
        {"value of the wrong kind", "component P : TProbeForm\n  ClientWidth = \"wide\"\nend",
         "Line 2: Invalid property value for ClientWidth"},
        {"unknown identifier", "component P : TProbeForm\n  Position = poSomewhere\nend",
         "Line 2: Invalid property value for Position"},
        {"control's value of the wrong kind", "component P : TProbeForm\n  component Button1 : TButton\n    Caption = 5\n  end\nend",
         "Line 3: Invalid property value for Caption"},
        {"check box's value of the wrong kind",
         "component P : TProbeForm\n  component CheckBox1 : TCheckBox\n    Checked = \"yes\"\n  end\nend",
         "Line 3: Invalid property value for Checked"},
        {"font name of the wrong kind", "component P : TProbeForm\n  Font.Name = Tahoma\nend",
         "Line 2: Invalid property value for Font.Name"},
        {"unknown colour", "component P : TProbeForm\n  Font.Color = clPurple\nend",
         "Line 2: Invalid property value for Font.Color"},
        {"unknown member of a set", "component P : TProbeForm\n  Font.Style = [fsBold, fsWide]\nend",
         "Line 2: Invalid property value for Font.Style"},
        {"unknown part of the font", "component P : TProbeForm\n  Font.Size = 8\nend",
         "Line 2: Property Font.Size does not exist"},
        {"unterminated text", "component P : TProbeForm\n  Caption = \"open\nend", "Line 2: unterminated text"},
        {"trailing text", "component P : TProbeForm\n  TextHeight = 13 px\nend", "Line 2: end of line expected"},
        {"missing end", "component P : TProbeForm\n", "The description misses an \"end\""},
        {"stray end", "component P : TProbeForm\nend\nend", "Line 3: \"end\" without a component"},
        {"component twice", "component P : TProbeForm\n  component Button1 : TButton\n  end\n  component Button1 : TButton\n  end\nend",
         "Line 4: a component named Button1 already exists"},
        {"empty", "# nothing\n", "The description has no component"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The temporary window is destroyed at the end of this statement, so the cases share no
        // window. A description that was wrongly accepted would leave the error empty and fail the
        // comparison.
        EXPECT_EQ(Built(c.description).error, c.error);
    }
}

}  // namespace

// The program's start-up: the application object, the repair window as the main
// window, and the message loop until that window is closed.

#include <windows.h>

#include "Application.h"
#include "Unit1.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    return classlib::RunProgram([] {
        classlib::Application->Initialize();
        classlib::Application->CreateForm(Form1);
        classlib::Application->Run();
    });
}

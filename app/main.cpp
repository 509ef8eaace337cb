// Kestrix: identifies the processor and shows what it found.
#include "main_app.h"

int main(int argc, char** argv)
{
    CMainApp app(argc, argv);
    return app.InitInstance();
}

// The app's entry: SDL's activity loads libzestrel.so (its JNI load hook installs the JNI host)
// and calls this on the game's own thread. The resources were copied next to the profile by the
// activity (ResourceInstaller), so both live in the app's internal files folder.
#include <SDL.h>
#include <SDL_main.h>

#include "AppIdentity.h"
#include "GameApp.h"
#include "engine/files/FileUtils.h"

int main(int, char**)
{
    AppIdentity::apply();
    const char* files = SDL_AndroidGetInternalStoragePath();
    if (files) {
        ze::FileUtils* fileUtils = ze::FileUtils::getInstance();
        fileUtils->setResourceRoot(files);
        fileUtils->setWritablePath(files);
    }
    GameApp app;
    return app.run(ze::Application::RunOptions{});
}

#pragma once

// The host calls the play dialogs make, in one place.
class DialogHost {
public:
    // The back key handed to the host, whose exit confirmation takes over.
    static void onKeyDown();
};

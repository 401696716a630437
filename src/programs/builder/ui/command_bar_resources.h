// Resource ids of the command bar (range 2000-2999).
#pragma once

// The toolbar pictures, one 16 or 32 pixel square per image index of the
// command table, magenta (255, 0, 255) where the background shows through.
#define IDB_COMMAND_IMAGES_16 2001
#define IDB_COMMAND_IMAGES_32 2002

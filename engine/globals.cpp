// The engine's long-lived managers, in the order the program constructs them
// (and destroys them in reverse). One translation unit keeps that order
// exact among them. The world (g_World, first in the full order) is the
// game's and lives in game/app/globals.cpp; its order against these cannot be
// fixed across files, and need not be: no manager's constructor or destructor
// calls another manager (each constructor only fills its own fields, and the
// world's destructor frees nothing Release left), so any order of
// construction works as long as Init and Release run in the program's order.
#include "engine/files/file_system.h"
#include "engine/framework/frame_timer.h"
#include "engine/framework/framework.h"
#include "engine/graphics/dx_draw.h"
#include "engine/graphics/graphics_device.h"
#include "engine/graphics/texture_manager.h"
#include "engine/input/input_devices.h"
#include "engine/sound/bgm_player.h"
#include "engine/sound/sound_device.h"
#include "engine/sound/sound_manager.h"
#include "engine/util/app_directory.h"
#include "engine/util/math_tables.h"

CDXDraw g_DXDraw;
CMathTables g_MathTables;
CAppDirectory g_AppDirectory;
CFileSystem g_FileSystem;
CTextureManager g_TextureManager;
CSoundManager g_SoundManager;
CBgmPlayer g_BgmPlayer;
CGraphicsDevice g_GraphicsDevice;
CInputDevices g_InputDevices;
CFramework g_Framework;
CTextureLoader g_TextureLoader;
CFrameTimer g_FrameTimer;
CSoundDevice g_SoundDevice;

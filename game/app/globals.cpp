// The long-lived managers, defined in one place so that they are constructed
// in exactly this order before main and destroyed in reverse after it.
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
#include "game/world/world.h"

CWorld g_World;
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

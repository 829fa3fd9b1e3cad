// The program's bitmaps and icons, drawn in code (no image files): the toolbar strip, the tab images,
// the close glyph of the output pane and the frame and application icons.
#pragma once

#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QRgb>

#include "res/resource.h"

namespace res {

// The images by resource identifier: IDR_MAINFRAME (130) is the toolbar strip of nine 16 × 15 images
// and the frame icon, IDB_TABIMAGES (133) the tab images (16 × 16, cyan transparent), IDI_APPICON (134)
// the application icon, IDB_CLOSEPANE (135) the close glyph (18 × 15, magenta transparent).

/// Transparent colour of the tab bitmap and of the close glyph.
inline constexpr QRgb kTabMaskColour = 0xff00ffff;   // RGB(0, 255, 255)
inline constexpr QRgb kCloseMaskColour = 0xffff00ff; // RGB(255, 0, 255)

/// Toolbar images, in the order of the strip.
enum ToolbarImage {
    TbNew,
    TbOpen,
    TbSave,
    TbCopy,
    TbPrint,
    TbPrintPreview,
    TbOutputPane,
    TbChart,
    TbAbout,
    TbCount
};

/// A bitmap as drawn, mask-colour pixels included (the toolbar strip has a transparent background).
/// A null image for an unknown identifier. Needs no application object.
QImage BitmapImage(int id);

/// Image `index` of a bitmap cut into images `width` pixels wide, with the bitmap's mask colour made
/// transparent: what an image list built from the bitmap holds. A null image when out of range.
QImage StripImage(int bitmapId, int width, int index);

/// An icon resource (IDR_MAINFRAME, IDI_APPICON) drawn at size × size pixels. Needs no application.
QImage IconImage(int id, int size);

/// The icon with its 16, 24, 32, 48, 64, 128 and 256-pixel images (needs a GUI application).
QIcon LoadIcon(int id);

/// One toolbar image as an icon (needs a GUI application).
QIcon ToolbarIcon(ToolbarImage image);

} // namespace res

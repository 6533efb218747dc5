/*
 * Builds the form that the toolbar tests act on and collects what its handlers report. SetUp
 * installs the display and the application before it creates controls, then shows the form and
 * runs the loop so that tests start from a painted window. Handlers feed the lists through Record,
 * while errors arrive through the application's exception event. The Centre functions turn items
 * into points for the injected mouse events. TearDown deletes the application, and the form with
 * it, before the display goes.
 */
#include "tests/unit/toolbars/ToolbarFixture.h"

#include <cmath>

#include "platform/base/Colors.h"
#include "platform/styles/Themes.h"

namespace {

// Cairo may deliver the PNG in several pieces, so each is appended to those before it.
cairo_status_t AppendBytes(void* closure, const unsigned char* data, unsigned int length) {
    auto* bytes = static_cast<std::vector<unsigned char>*>(closure);
    bytes->insert(bytes->end(), data, data + length);
    return CAIRO_STATUS_SUCCESS;
}

} // namespace

// The picture is drawn, encoded to PNG in memory and loaded back, so tests need no image files.
std::unique_ptr<TPngImage> MakeDiscPng(int size, TColor color) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size);
    cairo_t* cr = cairo_create(surface);
    const double r = GetRValue(color) / 255.0;
    const double g = GetGValue(color) / 255.0;
    const double b = GetBValue(color) / 255.0;
    // The radius stops a pixel short of the edge: at size 32 it is 15 around the centre (16, 16).
    cairo_arc(cr, size / 2.0, size / 2.0, size / 2.0 - 1, 0, 2 * M_PI);
    cairo_set_source_rgb(cr, r, g, b);
    cairo_fill(cr);
    // At size 32 the band runs from y = 12.8 to 19.2, in the inverse of the disc's colour: cyan
    // over red, for example.
    cairo_rectangle(cr, 0, size * 0.4, size, size * 0.2);
    cairo_set_source_rgba(cr, 1 - r, 1 - g, 1 - b, 0.5);
    cairo_fill(cr);
    cairo_destroy(cr);
    std::vector<unsigned char> bytes;
    cairo_surface_write_to_png_stream(surface, AppendBytes, &bytes);
    cairo_surface_destroy(surface);
    auto png = std::make_unique<TPngImage>();
    png->LoadFromMemory(bytes.data(), bytes.size());
    return png;
}

template <class T>
T* ToolbarFixture::AddItem(TTBXCustomItem* container, const char* name, const char* caption) {
    // The form owns the item, while the container only decides where it appears.
    auto* item = new T(form);
    item->SetName(name);
    item->SetCaption(caption);
    container->Add(item);
    return item;
}

void ToolbarFixture::Record(TObject* sender) {
    clicks.push_back(static_cast<TComponent*>(sender)->Name());
    // Both are asked because the loop can run without a popup, as it does after Alt alone.
    menuOpenAtClick.push_back(menuBar->InMenuLoop() || menuBar->PopupCount() > 0);
}

void ToolbarFixture::SetUp() {
    delete Application;
    Application = new TApplication(nullptr);
    auto owned = std::make_unique<THeadlessDisplay>();
    display = owned.get();
    SetDisplay(std::move(owned));
    Application->Initialize();
    RegisterToolbarClasses();
    ResetSysColors();
    SetVisualStylesEnabled(false);
    TBXSetTheme("Default");
    TBXSetButtonFaceIsWhite(false);
    // The handler captures the fixture, so the application must not outlive it; TearDown deletes
    // it in time.
    Application->SetOnException([this](TObject*, const std::exception& e) {
        errors.push_back(e.what());
        menuOpenAtError = menuBar->InMenuLoop() || menuBar->PopupCount() > 0;
    });

    form = new TForm(Application);
    form->SetBounds(0, 0, 600, 400);
    const TNotifyEvent record = [this](TObject* sender) { Record(sender); };

    // Docks stack along the top in the order of their positions, as a description has them.
    menuDock = new TTBXDock(form);
    menuDock->SetBounds(0, 0, 100, 26);
    menuDock->SetParent(form);
    menuBar = new TTBXToolbar(form);
    menuBar->SetName("menuBar");
    menuBar->SetMenuBar(true);
    menuBar->SetFullSize(true);
    menuBar->SetBorderStyle(bsNone);
    menuBar->SetParent(menuDock);
    fileMenu = AddItem<TTBXSubmenuItem>(menuBar->Items(), "fileMenu", "&File");
    openItem = AddItem<TTBXItem>(fileMenu, "openItem", "&Open");
    separator = AddItem<TTBXSeparatorItem>(fileMenu, "separator", "");
    disabledItem = AddItem<TTBXItem>(fileMenu, "disabledItem", "&Disabled");
    nothingItem = AddItem<TTBXItem>(fileMenu, "nothingItem", "&Nothing");
    exitItem = AddItem<TTBXItem>(fileMenu, "exitItem", "E&xit");
    helpMenu = AddItem<TTBXSubmenuItem>(menuBar->Items(), "helpMenu", "&Help");
    aboutItem = AddItem<TTBXItem>(helpMenu, "aboutItem", "&About");
    // nothingItem is left out on purpose. disabledItem does get the handler, so a click that
    // wrongly reached it would show up in clicks.
    for (TTBXItem* item : {openItem, disabledItem, exitItem, aboutItem}) item->SetOnClick(record);
    disabledItem->SetEnabled(false);

    images = new TPngImageList(form);
    images->SetWidth(PictureSize);
    images->SetHeight(PictureSize);
    // The order matters: the buttons below take pictures 0, 1 and 2 by index.
    for (TColor c : {clRed, clGreen, clBlue}) images->AddPng("disc", *MakeDiscPng(PictureSize, c));
    pictureDock = new TTBXDock(form);
    pictureDock->SetBounds(0, 26, 100, 42);
    pictureDock->SetParent(form);
    pictures = new TTBXToolbar(form);
    pictures->SetName("pictures");
    pictures->SetFullSize(true);
    pictures->SetBorderStyle(bsNone);
    pictures->SetImages(images);
    pictures->SetParent(pictureDock);
    const char* hints[] = {"First", "Second", ""};
    for (int i = 0; i < 3; ++i) {
        auto* button =
            AddItem<TTBXItem>(pictures->Items(), ("button" + std::to_string(i)).c_str(), "");
        button->SetImageIndex(i);
        button->SetDisplayMode(nbdmImageAndText);
        button->SetHint(hints[i]);
        button->SetOnClick(record);
        buttons.push_back(button);
    }

    panel = new TPanel(form);
    panel->SetAlign(alClient);
    panel->SetBevelOuter(bvNone);
    panel->SetParent(form);
    // Counts the presses that reach the form's content, which shows whether a menu let one
    // through.
    panel->SetOnMouseDown(
        [this](TObject*, TMouseButton, TShiftState, int, int) { ++panelPresses; });

    form->Show();
    Run();
}

void ToolbarFixture::TearDown() {
    delete Application;
    // Leaves a valid global application behind for code that runs after this test.
    Application = new TApplication(nullptr);
    SetDisplay(nullptr);
    TBXSetTheme("Default");
}

TPoint ToolbarFixture::Centre(TTBXToolbar* toolbar, const TTBXCustomItem* item) const {
    const TRect r = toolbar->ItemRect(item);
    // This records a failure but does not stop, so the caller still gets a point, though a
    // meaningless one.
    EXPECT_FALSE(r.IsEmpty()) << item->Name() << " is not on the toolbar";
    return form->ScreenToClient(
        toolbar->ClientToScreen(Point((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2)));
}

// A popup has its own surface, so its entries need no conversion.
TPoint ToolbarFixture::Centre(TTBXPopupWindow* popup, const TTBXCustomItem* entry) {
    const TRect r = popup->EntryRect(entry);
    EXPECT_FALSE(r.IsEmpty()) << entry->Name() << " is not in the menu";
    return Point((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
}

TTBXPopupWindow* ToolbarFixture::Popup(int level) const {
    // The failure is not fatal and null is returned, so callers should assert on the result before
    // using it.
    if (level >= menuBar->PopupCount()) {
        ADD_FAILURE() << "no menu open at level " << level;
        return nullptr;
    }
    return menuBar->Popups(level);
}

// The animated-GIF control: shows the frames of a GIF in turn, paced by a thread of its own.
#pragma once

#include <memory>

#include "platform/graphics/Pictures.h"
#include "platform/windows/Controls.h"

// Shows its GIF's current frame at the frame's own size, at the top-left of the control or
// centred in it; transparent parts show the parent. While Animate is on and the GIF has more
// than one frame, each frame stays up for its delay (100 ms for a frame that gives none) and
// then the next one shows; after the last frame the GIF starts again, as often as its loop
// count says (for ever for a count of 0), and after the last play Animate goes off with the
// last frame showing; switched on again then, it starts over from the first frame.
//
// The pacing thread is created with the control. It sleeps for the frame's delay and then has
// the GUI thread show the next frame through Synchronize, waiting until it has run. The delay
// is measured on the display's clock (Display().TickCount()) from the moment the frame was
// shown, so on the headless display frames advance only as the virtual clock moves. The thread
// sleeps on a condition variable for the time that remains and reads the clock again when it
// wakes: on the desktop's clock that is once per frame, and on the headless one the thread
// notices a move of the clock at most one frame's delay later. While it has a next frame to
// show the thread counts as a waker (Display.h), so a message loop with nothing else to do
// waits for it; with Animate off it sleeps without a timeout and counts as none. Without a display
// there is no clock to pace by, and the frames stand still.
class TRxGIFAnimator : public TGraphicControl {
    KESTAVO_CLASS_INFO
public:
    explicit TRxGIFAnimator(TComponent* AOwner);
    // Stops the thread before anything else goes, also while it waits for the GUI thread to
    // run a frame step (that step is dropped).
    ~TRxGIFAnimator() override;

    const TGifImage& Image() const { return *FImage; }
    // Shows a copy of the GIF (sharing its frames), from FrameIndex when that lies within it,
    // else from the first frame.
    void SetImage(const TGifImage& value);
    bool Animate() const { return FAnimate; }
    void SetAnimate(bool value);
    bool Center() const { return FCenter; }
    void SetCenter(bool value);
    // The frame showing. With a GIF, an index outside its frames raises EListError; without
    // one (a form description sets it before the picture arrives) any index is kept for now.
    // While animating, the new frame stays up for its whole delay.
    int FrameIndex() const { return FFrameIndex; }
    void SetFrameIndex(int value);

    void AfterLoad() override;

protected:
    void PaintContent() override;

private:
    class TPacer;

    // Plans the next frame, or none, from the current settings.
    void UpdatePacing();
    // The pacer's frame step, on the GUI thread.
    void NextFrame();
    int FrameDelay(int index) const;

    std::unique_ptr<TGifImage> FImage;
    bool FAnimate = false;
    bool FCenter = false;
    int FFrameIndex = 0;
    // Plays finished since Animate went on.
    int FPlays = 0;
    std::unique_ptr<TPacer> FPacer;
};

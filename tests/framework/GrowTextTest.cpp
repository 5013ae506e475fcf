// The growing TextEdit pane: its height follows its lines, never below
// one, and each change is broadcast with the change as a rectangle.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DocTestSupport.h"
#include "foundation/CCollaborator.h"
#include "framework/CGrowText.h"
#include "toolbox/quickdraw/QuickDraw.h"

namespace {

// Records the height changes a provider broadcasts.
class HeightWatcher : public CCollaborator {
  DECLARE_CLASS(HeightWatcher)

 public:
  std::vector<int16_t> changes;
  void ProviderChanged(CCollaborator*, int32_t reason, void* info) override {
    if (reason == CAbstractText::kHeightChanged) changes.push_back(static_cast<Rect*>(info)->bottom);
  }
};
REGISTER_CLASS(HeightWatcher, CCollaborator);

class GrowTextTest : public DocTest {
 protected:
  TextDoc* doc = nullptr;
  CGrowText* text = nullptr;
  HeightWatcher* watcher = nullptr;

  void SetUp() override {
    DocTest::SetUp();
    doc = NewTextDoc("");
    doc->itsWindow->Select();
    text = new CGrowText;
    text->IEditText(doc->itsWindow, doc, 200, 120, 10, 10, sizFixedLeft, sizFixedTop, -1);
    watcher = new HeightWatcher;
    watcher->ICollaborator();
    watcher->DependUpon(text);
  }
  void TearDown() override {
    watcher->Dispose();
    DocTest::TearDown();
  }
  int32_t Height() const { return text->frame.bottom - text->frame.top; }
  void Set(const std::string& s) { text->SetTextPtr(s.data(), int32_t(s.size())); }
  // Dark pixels in the window between two rows, across the pane.
  bool InkBetween(int32_t top, int32_t bottom) const {
    doc->itsWindow->Prepare();
    for (int32_t v = top; v < bottom; ++v)
      for (int16_t h = 10; h < 210; ++h) {
        RGBColor c;
        GetCPixel(h, int16_t(v), &c);
        if (c.red < 0x8000) return true;
      }
    return false;
  }
};

TEST_F(GrowTextTest, HeightFollowsTheLines) {
  const int32_t lh = (**text->macTE).lineHeight;
  ASSERT_GT(lh, 0);
  EXPECT_EQ(Height(), lh) << "made one line high";
  watcher->changes.clear();

  Set("one\rtwo\rthree");
  EXPECT_EQ(Height(), 3 * lh);
  EXPECT_TRUE(InkBetween(10 + 2 * lh, 10 + 3 * lh)) << "the strip gained is drawn at once";
  Set("one");
  EXPECT_EQ(Height(), lh);
  Set("");
  EXPECT_EQ(Height(), lh) << "never below one line";
  EXPECT_EQ(watcher->changes, (std::vector<int16_t>{int16_t(2 * lh), int16_t(-2 * lh)}));
  EXPECT_FALSE(text->adjusting);

  const Rect& view = (**text->macTE).viewRect;
  Set("a\rb");
  EXPECT_EQ(view.bottom - view.top, 2 * lh) << "the record sees the whole frame";
}

// A resize from outside is the edit pane's; the height then fits the text
// again.
TEST_F(GrowTextTest, OutsideResizeKeepsTheTextsHeight) {
  Set("one\rtwo");
  const int32_t grown = Height();
  watcher->changes.clear();
  Rect larger{0, 0, 50, 40};
  text->ChangeSize(&larger, false);
  EXPECT_EQ(text->frame.right - text->frame.left, 240);
  EXPECT_EQ(Height(), grown);
  EXPECT_EQ(watcher->changes, (std::vector<int16_t>{-50}));
}

}  // namespace

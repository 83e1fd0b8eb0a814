// While the real search field has the keyboard, Escape is the field's: the crop bar and the split
// preview's chrome let it through, and take it back once the field is left.
#include "FramingFixture.h"

#include "BrevixUI/AppModel/AppModelQueue.h"
#include "BrevixUI/AppModel/AppModelPreview.h"
#include "BrevixUI/AppModel/AppModelFraming.h"
#include "BrevixUI/CropBar/CropBarDock.h"
#include "BrevixUI/SplitPreview/SplitPreviewChromeView.h"
#include "BrevixUI/SplitPreview/SplitPreviewBinding.h"
#include "BrevixUI/TopBar/SearchField.h"
#include "support/widgets/KeyboardFocus.h"

#include <QLineEdit>
#include <QShortcut>
#include <QTest>

namespace {

using SearchFieldEscape = FramingFixture;

// The field and the crop bar share one window, so an Escape sent to the editor could be claimed by
// either. Three are sent in turn: the first two must be spent on the field while the crop stays
// open, and the third must end the crop.
TEST_F(SearchFieldEscape, TheCropBarLeavesEscapeToTheFocusedField)
{
    QWidget window;
    window.resize(900, 200);
    auto* field = new SearchField(*model, *defaults, &window);
    QWidget* holder = makeDockedCropBar(*model, *defaults, &window);
    holder->setGeometry(0, 60, 900, 44);
    // The crop is opened before the field gets the keyboard, so the bar already wants Escape when
    // the field takes it over.
    model->framing().openCrop(a);
    ASSERT_TRUE(giveKeyboardFocus(window, field->editor()));
    QTest::keyClicks(field->editor(), "photo");
    QCoreApplication::processEvents();
    ASSERT_TRUE(model->searchFocused());

    QTest::keyClick(field->editor(), Qt::Key_Escape); // empties the text
    QTest::keyClick(field->editor(), Qt::Key_Escape); // leaves the field
    EXPECT_EQ(model->queue().searchText(), "");
    EXPECT_EQ(model->croppingItemID(), a) << "the crop bar did not take the field's Escape";
    EXPECT_FALSE(model->searchFocused());
    // Pending events run first, so the third Escape arrives with the change of focus settled.
    QCoreApplication::processEvents();

    QTest::keyClick(&window, Qt::Key_Escape); // now the crop bar's: Apply
    EXPECT_FALSE(model->croppingItemID());
}

// Here the shortcut's enabled state is checked directly, before and after the field is left.
TEST_F(SearchFieldEscape, TheSplitChromeDisablesItsEscapeWhileTheFieldHasTheKeyboard)
{
    QWidget window;
    window.resize(900, 600);
    auto* field = new SearchField(*model, *defaults, &window);
    model->preview().openPicture(a);
    const SplitPreviewParts parts = makeSplitPreviewParts(*model, *defaults, &window);
    auto* chrome = qobject_cast<SplitPreviewChromeView*>(parts.chrome);
    ASSERT_TRUE(chrome);
    ASSERT_TRUE(giveKeyboardFocus(window, field->editor()));
    QCoreApplication::processEvents();
    EXPECT_FALSE(chrome->escapeAnchor()->isEnabled());
    // Nothing was typed, so one Escape is enough to leave the field.
    QTest::keyClick(field->editor(), Qt::Key_Escape);
    QCoreApplication::processEvents();
    EXPECT_TRUE(model->previewItemID()) << "Escape left the field, not the preview";
    EXPECT_TRUE(chrome->escapeAnchor()->isEnabled());
}

}

// A row of check boxes that wraps: lines instead of overlaps, wrapped labels instead of cut ones.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QWidget>
#include <algorithm>
#include <vector>

#include "client/view/gui/theme.hpp"
#include "client/view/gui/widgets/option_flow_layout.hpp"
#include "client/view/gui/widgets/wrapping_check_box.hpp"

namespace torvix {
namespace {

class OptionRowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { configure_theme_styles(*qApp); }

    // The text pane's three options: the first on a line of its own, the other two after it.
    OptionRowTest() {
        auto* layout = new OptionFlowLayout(&frame);
        for (const char* text : {"Only matching pages", "Abbreviate", "Page refs"}) {
            boxes.push_back(new WrappingCheckBox(text, &frame));
            layout->add_widget(boxes.back(), boxes.size() <= 2);
        }
        frame.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&frame));
    }

    void lay_out_at(int width) {
        frame.resize(width, frame.layout()->heightForWidth(width));
        QApplication::processEvents();
    }

    QWidget frame;
    std::vector<WrappingCheckBox*> boxes;
};

TEST_F(OptionRowTest, OptionsStackRatherThanOverlapAndLongLabelsWrapRatherThanAreCut) {
    const int one_line = boxes[0]->sizeHint().width();
    const int side_by_side = boxes[1]->sizeHint().width() + boxes[2]->sizeHint().width();
    const int line = boxes[1]->sizeHint().height();
    struct Case {
        int width;
        int expected_lines;
        bool first_wraps;
    };
    const std::vector<Case> cases{
        {std::max(one_line, side_by_side) + 40, 2, false},
        {std::max(one_line, side_by_side), 2, false},
        {side_by_side - 1, 3, one_line > side_by_side - 1},
        {one_line - 1, 4, true},
        // As narrow as the row can be, the widest single word's width: a word to a line.
        {frame.layout()->minimumSize().width(), 5, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        lay_out_at(c.width);
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            const WrappingCheckBox& box = *boxes[i];
            EXPECT_TRUE(frame.rect().contains(box.geometry())) << i;
            EXPECT_GE(box.width(), box.minimumSizeHint().width()) << i;
            EXPECT_GE(box.height(), box.heightForWidth(box.width())) << i;
            for (std::size_t j = i + 1; j < boxes.size(); ++j) {
                EXPECT_FALSE(box.geometry().intersects(boxes[j]->geometry())) << i << " and " << j;
            }
        }
        int bottom = 0;
        for (const WrappingCheckBox* box : boxes) bottom = std::max(bottom, box->geometry().bottom() + 1);
        EXPECT_EQ(bottom, c.expected_lines * line);
        EXPECT_EQ(frame.layout()->heightForWidth(c.width), bottom);
        EXPECT_EQ(boxes[0]->wrapped_text(boxes[0]->width()).contains('\n'), c.first_wraps);
        // The label itself stays as given; only its drawing wraps.
        EXPECT_EQ(boxes[0]->text(), "Only matching pages");
    }
    // Wide, the second line holds the other two side by side.
    lay_out_at(one_line + side_by_side);
    EXPECT_EQ(boxes[1]->y(), boxes[2]->y());
    EXPECT_EQ(boxes[2]->x(), boxes[1]->width());
    EXPECT_EQ(boxes[1]->y(), boxes[0]->height());
}

TEST_F(OptionRowTest, AWrappedLabelBreaksBetweenWordsAndTheWholeBoxTakesClicks) {
    WrappingCheckBox& box = *boxes[0];
    EXPECT_EQ(box.wrapped_text(box.sizeHint().width()), "Only matching pages");
    EXPECT_EQ(box.wrapped_text(box.minimumSizeHint().width()), "Only\nmatching\npages");
    EXPECT_EQ(box.minimumSizeHint().height(), box.heightForWidth(box.minimumSizeHint().width()));
    lay_out_at(box.minimumSizeHint().width() + 10);
    ASSERT_TRUE(box.wrapped_text(box.width()).contains('\n'));
    const bool before = box.isChecked();
    // Under the last line of the label.
    QTest::mouseClick(&box, Qt::LeftButton, {}, QPoint(box.width() - 5, box.height() - 3));
    EXPECT_NE(box.isChecked(), before);
}

}  // namespace
}  // namespace torvix

// The chart picture box: it keeps what was drawn, keeps its picture when a
// drawing draws nothing, and maps a point back to chart values.
#include <gtest/gtest.h>

#include <QApplication>
#include <cmath>

#include "GraficoBox.h"

namespace {

QApplication& application() {
    static int argc = 1;
    static char name[] = "test";
    static char* argv[] = {name};
    static QApplication app(argc, argv);
    return app;
}

}  // namespace

TEST(GraficoBox, KeepsTheDrawingAndMapsPointsBack) {
    application();
    charts::GraficoBox box;
    box.resize(400, 300);
    EXPECT_FALSE(box.disegnato());
    EXPECT_FALSE(box.valori(QPointF(10, 10), true));

    // Decades 100..100000 m3/h and 10..10000 Pa, a red line across.
    ASSERT_TRUE(box.disegna([](charts::Canvas& c) {
        c.clear();
        c.setScale(2.0, 4.0, 5.0, 1.0);
        c.setLineWidth(3);
        c.line(2.0, 2.5, 5.0, 2.5, charts::paletteColour(12));
        return true;
    }));
    const QImage image = box.immagine();
    ASSERT_EQ(image.size(), QSize(400, 300));
    EXPECT_EQ(image.pixelColor(200, 150), QColor(255, 0, 0));
    EXPECT_EQ(image.pixelColor(200, 50), QColor(Qt::white));

    const auto v = box.valori(QPointF(400.0 / 3.0, 200.0), true);  // x 3 decades, y 2 decades
    ASSERT_TRUE(v);
    EXPECT_NEAR(v->first, 1000.0, 1e-6);
    EXPECT_NEAR(v->second, 100.0, 1e-6);

    // Nothing to chart: picture and scale stay.
    EXPECT_FALSE(box.disegna([](charts::Canvas& c) {
        c.setScale(0, 1, 1, 0);
        return false;
    }));
    EXPECT_EQ(box.immagine().pixelColor(200, 150), QColor(255, 0, 0));
    EXPECT_NEAR(box.valori(QPointF(400.0 / 3.0, 200.0), true)->first, 1000.0, 1e-6);
}

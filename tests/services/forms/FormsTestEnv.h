#pragma once
// A fixed look for the forms' tests and the gallery: Fusion, DejaVu Sans
// 9 pt, the text table and the layout metrics, and a known work area.
#include "WindowOwner.h"
#include "WorkArea.h"
#include "zyAD.h"
#include "zyUIL.h"

#include <QApplication>
#include <QFont>
#include <QStyleFactory>
#include <QWidget>

namespace FormsTestEnv {

inline const QRect kWorkArea(0, 0, 1024, 768);

inline void Init()
{
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QApplication::setFont(QFont(QStringLiteral("DejaVu Sans"), 9));
    if (!UILs)
        InitUILs();
    AD = std::make_unique<TzyAD>();
    platform::setWorkArea(kWorkArea);
}

// A main form whose centre is on a low monitor and most of it on a tall
// one beside it: the placement rule puts it on the low one (the largest
// share would name the tall one). Every form it owns is to agree.
struct OwnerAcrossMonitors {
    const QRect low{0, 0, 1920, 1080};
    const QRect tall{1920, 0, 1920, 2160};
    QWidget main;
    OwnerAcrossMonitors()
    {
        platform::setWorkAreas(QList<QRect>{low, tall});
        main.setGeometry(900, 0, 2000, 2000);
        main.show();
        WindowOwner::SetMainForm(&main);
    }
    ~OwnerAcrossMonitors()
    {
        WindowOwner::SetMainForm(nullptr);
        platform::setWorkArea(kWorkArea);
    }
};

} // namespace FormsTestEnv

#pragma once
// The windows pictured in the guides: one entry per picture.
#include <QImage>
#include <QString>
#include <functional>
#include <vector>

struct Bild {
    QString name;  // the guides refer to it as ![...](name.png)
    std::function<QImage()> aufnehmen;
};

// Every picture, taken in the language that `deutsch` names.
std::vector<Bild> Bilder(bool deutsch);

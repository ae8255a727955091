import QtQuick
import Wycenix

// The caption over a form's field ("Tytuł oferty", "Klient").
TextLabel {
    color: Theme.textMuted
    font.pixelSize: 12
    font.weight: Font.Medium
}

/*
 * Looks up string resources and splits a command's text at its first line break into prompt and
 * tooltip; an unknown identifier gives an empty string in all three functions.
 */
#include "res/Strings.h"

#include "res/ResourceData.h"

QString LoadString(int id) {
    const char* text = res::FindString(id);
    return text ? QString::fromUtf8(text) : QString();
}

QString CommandPrompt(int commandId) {
    const QString text = LoadString(commandId);
    const qsizetype lineBreak = text.indexOf(u'\n');
    return lineBreak < 0 ? text : text.left(lineBreak);
}

QString CommandTooltip(int commandId) {
    const QString text = LoadString(commandId);
    const qsizetype lineBreak = text.indexOf(u'\n');
    return lineBreak < 0 ? QString() : text.mid(lineBreak + 1);
}

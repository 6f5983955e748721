"""Ukrainian alphabetical order, for the stored order of the school directory."""

_ALPHABET = "абвгґдеєжзиіїйклмнопрстуфхцчшщьюя"
_RANK = {ch: i for i, ch in enumerate(_ALPHABET)}


def sort_key(text):
    """Blanks and signs first, then digits, then letters in the Ukrainian order (Latin
    letters after them); case is ignored, and the exact text breaks ties."""
    key = []
    for ch in text.lower():
        if ch in _RANK:
            key.append((3, _RANK[ch]))
        elif ch.isdigit():
            key.append((1, ord(ch)))
        elif ch.isalpha():
            key.append((4, ord(ch)))
        else:
            key.append((0, ord(ch)))
    return (tuple(key), text)

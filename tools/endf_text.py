"""Numbers as ENDF-6 files write them, for the tools that read such files."""


def endf_float(text):
    """An 11-column ENDF-6 number: '1.234567+5' (exponent without 'e'),
    ordinary floating-point text, or blank for 0."""
    text = text.strip()
    if not text:
        return 0.0
    for i in range(1, len(text)):
        if text[i] in "+-" and text[i - 1] not in "eE":
            return float(text[:i] + "e" + text[i:])
    return float(text)

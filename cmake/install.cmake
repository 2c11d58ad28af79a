# Installation rules: the game, its data, a desktop entry, an icon and a manual page.

# Every icon of the palette: a glyph for the kind and, where something is amiss, a badge for the state.
# Sources are drawn on the pixel grid; shapes.css, light.css and dark.css give them their paint.

#           png name            glyph           badge
kvxref_icon(active_file         current-drawing)
kvxref_icon(dwg_attached        drawing)
kvxref_icon(dwg_unloaded        drawing         unloaded)
kvxref_icon(dwg_not_found       drawing         missing)
kvxref_icon(blocked_attach      drawing         locked)
kvxref_icon(dwg_need_reloading  drawing         stale)
kvxref_icon(dwg_comparable      drawing         changed)
kvxref_icon(dwg_incompare       drawing         comparing)
kvxref_icon(overlay             overlay)
kvxref_icon(unloaded_overlay    overlay         unloaded)

kvxref_icon(img_attached        image)
kvxref_icon(img_unloaded        image           unloaded)
kvxref_icon(img_not_found       image           missing)
kvxref_icon(blocked_image       image           locked)

kvxref_icon(pdf_underlay        pdf)
kvxref_icon(pdf_unloaded        pdf             unloaded)
kvxref_icon(pdf_not_found       pdf             missing)
kvxref_icon(blocked_pdf         pdf             locked)

kvxref_icon(dwf_underlay        dwf)
kvxref_icon(dwf_unloaded        dwf             unloaded)
kvxref_icon(dwf_not_found       dwf             missing)
kvxref_icon(blocked_dwf         dwf             locked)

kvxref_icon(dgn_underlay        dgn)
kvxref_icon(dgn_unloaded        dgn             unloaded)
kvxref_icon(dgn_not_found       dgn             missing)
kvxref_icon(blocked_dgn         dgn             locked)

kvxref_icon(datalink            table)
kvxref_icon(unloaded_datalink   table           unloaded)
kvxref_icon(broken_datalink     table           missing)
kvxref_icon(blocked_datalink    table           locked)

# Groups and other rows. The toolbar's load and unload button shares "attach".
kvxref_icon(attach              link)
kvxref_icon(image               images)
kvxref_icon(library             layers)
kvxref_icon(sheet               sheet)
kvxref_icon(views               view)
kvxref_icon(show_in_model       model)
kvxref_icon(folder              folder)
kvxref_icon(open_folder         open-folder)
kvxref_icon(file_opened         page            edit)
kvxref_icon(file_locked         page            locked)

# Toolbar.
kvxref_icon(attach_xref         page            add)
kvxref_icon(refedit             page            edit)
kvxref_icon(detach_xref         page            remove)
kvxref_icon(refresh_xref        refresh)
kvxref_icon(select_new_path     folder          go)
kvxref_icon(sever_mapping       server)
kvxref_icon(show_details        details)

# The palette itself.
kvxref_icon(float_palette       float)
kvxref_icon(dock_palette        dock)
kvxref_icon(Palette_Xref        palette)
kvxref_icon(references_manager_palette_large palette-large SIZE 32)

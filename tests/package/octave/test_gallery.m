% The picture gallery: noise_gallery writes one PNG per picture of every
% module, names them, and makes the same pictures as the small gallery
% committed under docs/. Exits with status 1 at the first
% failed check, 0 when all pass.
1;

function check(condition, what)
  if ~condition
    error('%s', what);
  end
end

[root, work] = picture_test_open('scripts');

% module, its pictures
gallery = {
  'cellnoise', {'cellular_f1', 'cellular_f2_minus_f1', 'cellular_ids', 'cellular_fractal'}
  'simplex',   {'simplex', 'simplex_fractal', 'simplex_ridged'}
  'gradnoise', {'gradnoise', 'gradnoise_fractal', 'gradnoise_billow', 'gradnoise_warped'}
};

err = [];
try
  output = evalc('files = noise_gallery(work, 256);');
  expected = {};
  for g = 1:rows(gallery)
    check(exist(gallery{g, 1}) == 3, [gallery{g, 1} ' is not built']);
    expected = [expected cellfun(@(name) fullfile(work, [name '.png']), gallery{g, 2}, ...
                                 'UniformOutput', false)];
  end
  check(isequal(files(:)', expected), 'the gallery returns other file names');
  listed = dir(fullfile(work, '*.png'));
  check(numel(listed) == numel(expected), 'the gallery folder holds other files');
  check(~isempty(strfind(output, work)), 'the gallery does not name its folder');

  for f = 1:numel(files)
    [~, name] = fileparts(files{f});
    check(~isempty(strfind(output, files{f})), ['the gallery does not name ' files{f}]);
    picture = check_picture(files{f}, 256, 256, [], 17);
    committed = fullfile(root, 'docs', [name '.png']);
    check(exist(committed, 'file') == 2, ['docs/ has no ' name '.png']);
    check(isequal(imread(committed), picture), ...
          ['docs/' name '.png differs from what the modules make now']);
    printf('test_gallery: %s checked\n', name);
  end
catch err
end
exit(picture_test_close('test_gallery', work, err));

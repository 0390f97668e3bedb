% Runs every example under examples/ into a temporary folder and checks the
% pictures it writes (noise_fractal_sum is checked by its own test blocks).
% A module that is not built fails the test. Exits with status 1 at the
% first failed check, 0 when all pass.
1;

function check(condition, what)
  if ~condition
    error('%s', what);
  end
end

[root, work] = picture_test_open('examples');

% example, modules it calls, pictures it writes: name, rows, columns,
% colours, fewest distinct levels, whether it spans black to white
examples = {
  'voronoi_example',    {'cellnoise'},                        {'voronoi', 256, 256, 3, 64, false}
  'fractal_example',    {'gradnoise', 'simplex'},             {'fractal_gradnoise', 256, 256, 1, 64, true
                                                               'fractal_simplex', 256, 256, 1, 64, true
                                                               'fractal_rough', 256, 256, 1, 64, true
                                                               'fractal_smooth', 256, 256, 1, 64, true}
  'dimensions_example', {'gradnoise', 'simplex', 'cellnoise'}, {'noise_2d', 256, 256, 1, 64, true
                                                               'noise_1d', 240, 512, 1, 3, true}
};

err = [];
try
  for e = 1:rows(examples)
    [example, modules, pictures] = examples{e, :};
    missing = modules(cellfun(@(m) exist(m) ~= 3, modules));
    check(isempty(missing), sprintf('%s needs modules that are not built: %s', example, ...
                                    strjoin(missing, ', ')));
    folder = fullfile(work, example);
    mkdir(folder);
    evalc('files = feval(example, folder);');
    files = cellstr(files);
    check(numel(files) == rows(pictures), sprintf('%s returns %d file names', example, numel(files)));
    for p = 1:rows(pictures)
      [name, height, width, colours, levels, full_range] = pictures{p, :};
      file = fullfile(folder, [name '.png']);
      check(strcmp(files{p}, file), sprintf('%s: file %d is %s, not %s', example, p, files{p}, file));
      picture = check_picture(file, height, width, colours, levels);
      check(~full_range || (min(picture(:)) == 0 && max(picture(:)) == 255), ...
            sprintf('%s: %s does not span black to white', example, name));
    end
    printf('test_examples: %s checked\n', example);
  end

  % Voronoi cells: every pixel of one cell has the colour its id gives,
  % wherever the border darkening does not reach.
  picture = double(imread(fullfile(work, 'voronoi_example', 'voronoi.png')));
  [X, Y] = meshgrid((0:255) * (24 / 256));
  [D, ID] = cellnoise(2, X, Y);
  inside = D(:, :, 2) - D(:, :, 1) >= 0.15;
  for c = 1:3
    expected = round(255 * (0.35 + 0.65 * mod(floor(ID(:, :, 1) / 256 ^ (c - 1)), 256) / 255));
    channel = picture(:, :, c);
    check(isequal(channel(inside), expected(inside)), 'voronoi: a cell is not one colour');
  end
catch err
end
exit(picture_test_close('test_examples', work, err));
